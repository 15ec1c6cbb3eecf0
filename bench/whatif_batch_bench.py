"""The what-if batch benchmark: N whatif lines (a 30-year loan with a monthly
extra and a lump sum) through accrua-cli batch against the same N loans as
loan lines, in one run whose rounds interleave the two (the order swapping
every round), on one job and on J jobs.

usage: whatif_batch_bench.py ACCRUA_CLI [--lines N] [--jobs J] [--rounds R]

Prints the medians and the ratio whatif time / loan time for each number of
jobs (target: at most 2.2; a what-if builds the loan's schedule and then its
plan).
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def loan_fields(i):
    # The same loans as bench/batch_bench.py.
    principal = 20000 + (i * 7919) % 480000
    rate = "%d.%02d" % (2 + i % 9, (i * 37) % 100)
    return '"principal":"%d","rate":"%s","years":"30"' % (principal, rate)


def loan_line(i):
    return '{"command":"loan",%s}\n' % loan_fields(i)


def whatif_line(i):
    extra = 25 + (i * 13) % 400
    lump = "%d@%d" % (1000 + (i * 7) % 20000, 1 + (i * 11) % 240)
    return '{"command":"whatif",%s,"extra":"%d","lump":["%s"]}\n' % (loan_fields(i), extra, lump)


def timed(cmd):
    env = dict(os.environ, ACCRUA_TODAY="03/05/2024")
    start = time.perf_counter()
    with open(os.devnull, "w") as out:
        p = subprocess.run(cmd, stdout=out, stderr=subprocess.PIPE, env=env, text=True)
    elapsed = time.perf_counter() - start
    if p.returncode != 0:
        sys.exit("failed (%d): %s\n%s" % (p.returncode, " ".join(cmd), p.stderr))
    return elapsed


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("cli")
    ap.add_argument("--lines", type=int, default=100000)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--rounds", type=int, default=5)
    a = ap.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        inputs = {}
        for kind, line in (("loan", loan_line), ("whatif", whatif_line)):
            inputs[kind] = os.path.join(tmp, kind + ".jsonl")
            with open(inputs[kind], "w") as f:
                f.writelines(line(i) for i in range(a.lines))
        for jobs in sorted({1, a.jobs}):
            times = {"loan": [], "whatif": []}
            for r in range(a.rounds):
                for kind in ("loan", "whatif") if r % 2 == 0 else ("whatif", "loan"):
                    times[kind].append(timed([a.cli, "batch", "--jobs", str(jobs), inputs[kind]]))
            loan = statistics.median(times["loan"])
            whatif = statistics.median(times["whatif"])
            print("--jobs %-2d %d loan lines %6.2f s, %d whatif lines %6.2f s: %.2f times (target at most 2.2)" %
                  (jobs, a.lines, loan, a.lines, whatif, whatif / loan))


if __name__ == "__main__":
    main()
