"""The batch benchmark: 100,000 30-year loans through accrua-cli batch on
JOBS threads, against the single-run core path on one thread
(bench_batch_floor) and against the batch on one thread, all in one
interleaved run; and the batch's peak memory at two input sizes.

usage: batch_bench.py ACCRUA_CLI BENCH_BATCH_FLOOR [--loans N] [--jobs J] [--rounds R]

Prints the rates and the ratio JOBS x floor rate / batch rate (target: at most
1.3), and the peak resident sizes (flat: the larger input needs no more than
a little more memory).
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time


def loan_line(i):
    # The same loans as bench/batch_floor.cpp.
    principal = 20000 + (i * 7919) % 480000
    rate = "%d.%02d" % (2 + i % 9, (i * 37) % 100)
    return '{"command":"loan","principal":"%d","rate":"%s","years":"30"}\n' % (principal, rate)


def write_input(path, n):
    with open(path, "w") as f:
        for i in range(n):
            f.write(loan_line(i))


def timed(cmd, stdin_path=None):
    env = dict(os.environ, ACCRUA_TODAY="03/05/2024")
    start = time.perf_counter()
    with open(stdin_path or os.devnull) as stdin, open(os.devnull, "w") as out:
        p = subprocess.run(cmd, stdin=stdin, stdout=out, stderr=subprocess.PIPE, env=env, text=True)
    elapsed = time.perf_counter() - start
    if p.returncode != 0:
        sys.exit("failed (%d): %s\n%s" % (p.returncode, " ".join(cmd), p.stderr))
    return elapsed


def peak_kib(cmd):
    env = dict(os.environ, ACCRUA_TODAY="03/05/2024")
    with open(os.devnull, "w") as out:
        p = subprocess.run(["/usr/bin/time", "-v"] + cmd, stdout=out, stderr=subprocess.PIPE, env=env, text=True)
    m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", p.stderr)
    if p.returncode != 0 or not m:
        sys.exit("failed: %s\n%s" % (" ".join(cmd), p.stderr))
    return int(m.group(1))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("cli")
    ap.add_argument("floor")
    ap.add_argument("--loans", type=int, default=100000)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--rounds", type=int, default=3)
    a = ap.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        big = os.path.join(tmp, "loans.jsonl")
        small = os.path.join(tmp, "small.jsonl")
        write_input(big, a.loans)
        write_input(small, a.loans // 10)
        floor, one, many = [], [], []
        for _ in range(a.rounds):
            floor.append(a.loans / timed([a.floor, str(a.loans)]))
            one.append(a.loans / timed([a.cli, "batch", "--jobs", "1", big]))
            many.append(a.loans / timed([a.cli, "batch", "--jobs", str(a.jobs), big]))
        best = lambda xs: max(xs)  # noqa: E731  the least disturbed round
        print("single-run core path, 1 thread: %9.0f loans/s" % best(floor))
        print("batch --jobs 1:                 %9.0f loans/s" % best(one))
        print("batch --jobs %-2d                 %9.0f loans/s, %.0f per job" % (a.jobs, best(many),
                                                                              best(many) / a.jobs))
        print("jobs x core path / batch:       %9.2f (target at most 1.3)" % (a.jobs * best(floor) / best(many)))
        print("jobs x batch-1 / batch:         %9.2f" % (a.jobs * best(one) / best(many)))
        small_kib = peak_kib([a.cli, "batch", "--jobs", str(a.jobs), small])
        big_kib = peak_kib([a.cli, "batch", "--jobs", str(a.jobs), big])
        print("peak memory: %d lines %d KiB, %d lines %d KiB (ratio %.2f)" % (
            a.loans // 10, small_kib, a.loans, big_kib, big_kib / small_kib))


if __name__ == "__main__":
    main()
