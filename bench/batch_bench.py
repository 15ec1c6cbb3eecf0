"""The batch and whole-schedule benchmark: accrua-cli against its floors, every
pair in one interleaved run (A B, then B A next round, so drift in the
machine's load falls on both alike), printed as the median of the per-round
ratios with their minimum and maximum.

usage: batch_bench.py [--build DIR] [--rounds R] [--loans N] [--jobs J]
                      [--no-build] [--skip-others] [--save FILE] [--compare FILE]

It configures DIR (default: build, RelWithDebInfo) when it has no cache,
builds the targets it needs and writes the N loans (default 100,000, 30 years
each) as CSV. The pairs, each with its target:
  batch --jobs 1 against bench/floor/floor_batch.cpp, plain C++ answering the
      same CSV in long double on one thread (time ratio, at most 3.0); its
      answers are checked to be accrua's, every loan
  batch on every core against bench/floor/numpy_loans.py, numpy's float64
      payment formula over all loans at once as a whole Python process
      (loans a second, at least 2.0 on 8 cores or more)
  batch --jobs J against J times batch --jobs 1 (at least 0.9)
  --report printer of a 12000-month schedule against the calculation alone
      (at most 1.5)
  --format json --schedule against --csv - of the same schedule (at most 1.15)
and, for information: batch --jobs 1 against the loan Calculate alone on one
thread (bench_batch_floor), the floor on every core, J separate one-job
batches started together against one alone (what the host itself gives J
processes that share nothing) and J jobs against those, and the batch's peak
memory at N/10 and N lines and what one more line allocates (none in the
steady state; bench/alloc_count.cpp preloaded). Then, unless --skip-others, the benchmarks of
what is fast already, each as it runs alone: bench/cli.sh, bench/startup.sh
and bench/preview_memory.sh. --save FILE keeps every figure as JSON and
--compare FILE marks each figure that is worse than the one kept there by more
than its spread. The core count and the machine's load during the run come
first and last.
"""
import argparse
import csv
import io
import json
import os
import re
import resource
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ENV = dict(os.environ, ACCRUA_TODAY="03/05/2024", LC_ALL="C")

# The 12000-month schedule: the last of its payments pays off the loan.
LONG = ["loan", "--mode", "schedule", "--principal", "100000", "--rate", "0.5", "--payment", "41.95", "--years",
        "1000"]


def loan_row(i):
    # The loans of bench/batch_floor.cpp.
    principal = 20000 + (i * 7919) % 480000
    rate = "%d.%02d" % (2 + i % 9, (i * 37) % 100)
    return "loan,%d,%s,30\n" % (principal, rate)


def write_loans(path, n):
    with open(path, "w") as f:
        f.write("command,principal,rate,years\n")
        for i in range(n):
            f.write(loan_row(i))


def cores():
    return len(os.sched_getaffinity(0))


def run(cmd, stdout=subprocess.DEVNULL):
    p = subprocess.run(cmd, stdin=subprocess.DEVNULL, stdout=stdout, stderr=subprocess.PIPE, env=ENV)
    if p.returncode != 0:
        sys.exit("failed (%d): %s\n%s" % (p.returncode, " ".join(cmd), p.stderr.decode(errors="replace")))
    return p.stdout


def timed(cmd):
    start = time.perf_counter()
    run(cmd)
    return time.perf_counter() - start


def timed_together(cmd, copies):
    """The time `copies` processes of cmd take when started together."""
    start = time.perf_counter()
    procs = [subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              env=ENV) for _ in range(copies)]
    if any(p.wait() != 0 for p in procs):
        sys.exit("failed: %s" % " ".join(cmd))
    return time.perf_counter() - start


def numpy_python():
    # Debian's python3-numpy belongs to /usr/bin/python3, which may not be the
    # python3 first on the PATH.
    for python in (sys.executable, "/usr/bin/python3"):
        if subprocess.run([python, "-c", "import numpy"], capture_output=True).returncode == 0:
            return python
    sys.exit("batch_bench: numpy is missing (python3-numpy, scripts/install-deps.sh)")


def build(build_dir, others):
    if not os.path.exists(os.path.join(build_dir, "CMakeCache.txt")):
        subprocess.run(["cmake", "-S", ROOT, "-B", build_dir, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo"],
                       check=True)
    targets = ["accrua-cli", "floor_batch", "bench_batch_floor", "bench_alloc_count"]
    if others:
        targets += ["accrua-cli-qt", "accrua", "floor_schedule", "floor_pdf", "floor_window", "floor_text_window",
                    "x_map_timer"]
    subprocess.run(["cmake", "--build", build_dir, "--target"] + targets, check=True, stdout=subprocess.DEVNULL)


def table(text):
    return list(csv.DictReader(io.StringIO(text.decode())))


def check_answers(cli, floor, numpy_cmd, loans_csv, n):
    """Every loan's answers from the floor are accrua's; numpy's are counted."""
    ours = table(run([cli, "batch", "--format", "csv", loans_csv], stdout=subprocess.PIPE))
    theirs = table(run([floor, loans_csv], stdout=subprocess.PIPE))
    columns = list(theirs[0].keys()) if theirs else []
    differ = [t for o, t in zip(ours, theirs) if any(o[c] != t[c] for c in columns)]
    if len(ours) != n or len(theirs) != n or differ:
        for t in differ[:5]:
            o = next(r for r in ours if r["line"] == t["line"])
            print("  line %s: accrua %s, floor %s" % (t["line"], {c: o[c] for c in columns}, t))
        sys.exit("batch_bench: the floor's answers are not accrua's (%d of %d lines differ, %d and %d lines)" %
                 (len(differ), n, len(ours), len(theirs)))
    print("answers: floor_batch gives accrua's %s on all %d loans" % (", ".join(columns[1:]), n))
    approx = table(run(numpy_cmd, stdout=subprocess.PIPE))
    for column in ("Payment Amount", "Total Interest Paid", "Total Number of Payments"):
        wrong = sum(1 for o, a in zip(ours, approx) if o[column] != a[column])
        print("         numpy's %s differs on %d of %d" % (column, wrong, n))


class Machine:
    """The machine's load: the share of all cores busy over the run, and how
    much of that was this benchmark's own children."""

    def __init__(self):
        self.start_stat = self.stat()
        self.start_children = self.children()
        self.start = time.perf_counter()
        self.loads = [os.getloadavg()[0]]

    @staticmethod
    def stat():
        with open("/proc/stat") as f:
            values = [int(v) for v in f.readline().split()[1:]]
        idle = values[3] + values[4]
        return sum(values) - idle, sum(values)

    @staticmethod
    def children():
        usage = resource.getrusage(resource.RUSAGE_CHILDREN)
        return usage.ru_utime + usage.ru_stime

    def sample(self):
        self.loads.append(os.getloadavg()[0])

    def report(self, span):
        busy, _ = self.stat()
        ticks = os.sysconf("SC_CLK_TCK")
        wall = time.perf_counter() - self.start
        busy_cores = (busy - self.start_stat[0]) / ticks / wall
        ours = (self.children() - self.start_children) / wall
        return ("load %s: %d cores; load average (1 min) %.1f to %.1f; %.1f cores busy on average, "
                "%.1f of them this benchmark's, %.1f others'" %
                (span, cores(), min(self.loads), max(self.loads), busy_cores, ours, max(0.0, busy_cores - ours)))


class Figure:
    """Per-round values of one ratio; `better` says which way is better."""

    def __init__(self, name, target=None, better="lower"):
        self.name, self.target, self.better = name, target, better
        self.values = []

    def summary(self):
        v = self.values
        return {"median": statistics.median(v), "min": min(v), "max": max(v), "better": self.better}

    def line(self):
        s = self.summary()
        goal = ""
        if self.target is not None:
            met = s["median"] <= self.target if self.better == "lower" else s["median"] >= self.target
            goal = "  target %s %.2f: %s" % ("at most" if self.better == "lower" else "at least", self.target,
                                            "met" if met else "NOT met")
        return "%-58s %7.2f  (%.2f to %.2f)%s" % (self.name, s["median"], s["min"], s["max"], goal)


def median_of_pair(a, b, runs, order):
    """The median times of `runs` alternating runs of the commands a and b."""
    ta, tb = [], []
    for k in range(runs):
        first = (k + order) % 2 == 0
        for cmd, times in ((a, ta), (b, tb)) if first else ((b, tb), (a, ta)):
            times.append(timed(cmd))
    return statistics.median(ta), statistics.median(tb)


def peak_kib(cmd):
    p = subprocess.run(["/usr/bin/time", "-v"] + cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=ENV,
                       text=True)
    m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", p.stderr)
    if p.returncode != 0 or not m:
        sys.exit("failed: %s\n%s" % (" ".join(cmd), p.stderr))
    return int(m.group(1))


def allocations(cmd, preload):
    """The calls to the allocation functions a run makes, counted by
    bench/alloc_count.cpp preloaded into it."""
    p = subprocess.run(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                       env=dict(ENV, LD_PRELOAD=preload), text=True)
    m = re.search(r"allocations: (\d+)", p.stderr)
    if p.returncode != 0 or not m:
        sys.exit("failed: %s\n%s" % (" ".join(cmd), p.stderr))
    return int(m.group(1))


def others(build_dir):
    """The benchmarks of what is fast already, each as it prints; their ratios
    by name."""
    figures = {}
    for script, args in (("cli.sh", ["20"]), ("startup.sh", ["20"]), ("preview_memory.sh", ["5"])):
        p = subprocess.run(["bash", os.path.join(ROOT, "bench", script), build_dir] + args, capture_output=True,
                           text=True)
        sys.stdout.write(p.stdout)
        if p.returncode != 0:
            print("%s failed (%d): %s" % (script, p.returncode, p.stderr.strip()))
            continue
        for line in p.stdout.splitlines():
            m = re.match(r"\s*(.*?)\s{2,}.*ratio ([0-9.]+)", line)
            if m:
                figures["%s: %s" % (script, m.group(1))] = {"median": float(m.group(2)), "better": "lower"}
    return figures


def compare(figures, kept):
    """The figures worse than the kept ones by more than the kept spread (or
    10 % where only a median was kept)."""
    worse = []
    for name, now in figures.items():
        before = kept.get(name)
        if before is None:
            continue
        if now["better"] == "lower":
            bound = before.get("max", before["median"] * 1.1)
            if now["median"] > bound:
                worse.append((name, before["median"], now["median"]))
        else:
            bound = before.get("min", before["median"] / 1.1)
            if now["median"] < bound:
                worse.append((name, before["median"], now["median"]))
    return worse


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--loans", type=int, default=100000)
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--no-build", action="store_true")
    ap.add_argument("--skip-others", action="store_true")
    ap.add_argument("--save")
    ap.add_argument("--compare")
    a = ap.parse_args()
    build_dir = os.path.abspath(a.build)
    if not a.no_build:
        build(build_dir, not a.skip_others)
    cli = os.path.join(build_dir, "cli", "accrua-cli")
    floor = os.path.join(build_dir, "bench", "floor_batch")
    core_path = os.path.join(build_dir, "bench", "bench_batch_floor")
    n, jobs, every = a.loans, a.jobs, cores()
    machine = Machine()
    print("batch_bench: %d loans, %d rounds, %d cores, load average %.1f" % (n, a.rounds, every, os.getloadavg()[0]))

    with tempfile.TemporaryDirectory() as tmp:
        loans = os.path.join(tmp, "loans.csv")
        write_loans(loans, n)
        numpy_cmd = [numpy_python(), os.path.join(ROOT, "bench", "floor", "numpy_loans.py"), loans]
        check_answers(cli, floor, numpy_cmd, loans, n)
        batch = lambda j: [cli, "batch", "--format", "csv", "--jobs", str(j), loans]  # noqa: E731
        rows = run([cli] + LONG + ["--csv", "-"], stdout=subprocess.PIPE).count(b"\n") - 1
        print("long schedule: %s (%d rows)" % (" ".join(LONG), rows))

        f_floor = Figure("batch --jobs 1 / floor_batch (time)", 3.0)
        f_numpy = Figure("batch --jobs %d / numpy float64 (loans a second)" % every, 2.0, "higher")
        f_scale = Figure("batch --jobs %d / %d x batch --jobs 1 (loans a second)" % (jobs, jobs), 0.9, "higher")
        f_report = Figure("--report printer / calculation alone, 12000 months", 1.5)
        f_json = Figure("--format json --schedule / --csv -, 12000 months", 1.15)
        f_core = Figure("batch --jobs 1 / loan Calculate alone (time)")
        f_floor_all = Figure("floor_batch on %d threads / on 1 (loans a second)" % every, better="higher")
        # What the host gives J processes that share nothing: J separate
        # one-job batches started together against one alone. Where it is
        # below 1, J jobs of one batch cannot reach J times one job either;
        # the second figure is the batch's own loss beside it.
        f_host = Figure("host: %d separate batch --jobs 1 together / %d x 1 alone" % (jobs, jobs),
                        better="higher")
        f_own = Figure("batch --jobs %d / %d separate batch --jobs 1 together" % (jobs, jobs), better="higher")
        rates = {k: [] for k in ("floor", "floor_all", "core", "batch1", "batchj", "batch_all", "numpy")}
        for r in range(a.rounds):
            # One job next to its floors and to J jobs; the order turns round
            # every other round.
            sides = [("core", [core_path, str(n)]), ("floor", [floor, loans]), ("batch1", batch(1)),
                     ("batchj", batch(jobs))]
            t = {}
            for name, cmd in sides if r % 2 == 0 else reversed(sides):
                t[name] = timed(cmd)
            pair = [("batch_all", batch(every)), ("numpy", numpy_cmd), ("floor_all", [floor, loans, str(every)])]
            for name, cmd in pair if r % 2 == 0 else reversed(pair):
                t[name] = timed(cmd)
            t["together"] = timed_together(batch(1), jobs)
            for name in rates:
                rates[name].append(n / t[name])
            f_floor.values.append(t["batch1"] / t["floor"])
            f_core.values.append(t["batch1"] / t["core"])
            f_scale.values.append(t["batch1"] / (jobs * t["batchj"]))
            f_numpy.values.append(t["numpy"] / t["batch_all"])
            f_floor_all.values.append(t["floor"] / t["floor_all"])
            f_host.values.append(t["batch1"] / t["together"])
            f_own.values.append(t["together"] / (jobs * t["batchj"]))
            report, alone = median_of_pair([cli] + LONG + ["--report", "printer"], [cli] + LONG, 11, r)
            f_report.values.append(report / alone)
            as_json, as_csv = median_of_pair([cli] + LONG + ["--format", "json", "--schedule"],
                                             [cli] + LONG + ["--csv", "-"], 11, r)
            f_json.values.append(as_json / as_csv)
            machine.sample()
            print("round %d: batch -j1 %.2f s, floor %.2f s, numpy %.2f s, batch -j%d %.2f s, load %.1f" %
                  (r + 1, t["batch1"], t["floor"], t["numpy"], every, t["batch_all"], os.getloadavg()[0]))

        print()
        print("loans a second, medians over the rounds:")
        for name, label in (("floor", "floor_batch, 1 thread"), ("floor_all", "floor_batch, %d threads" % every),
                            ("core", "loan Calculate alone, 1 thread"), ("batch1", "batch --jobs 1"),
                            ("batchj", "batch --jobs %d" % jobs), ("batch_all", "batch --jobs %d" % every),
                            ("numpy", "numpy float64, whole process")):
            print("  %-34s %10.0f" % (label, statistics.median(rates[name])))
        print()
        print("%-58s %7s  %s" % ("ratio", "median", "(min to max)"))
        figures = {}
        for f in (f_floor, f_numpy, f_scale, f_report, f_json, f_core, f_floor_all, f_host, f_own):
            print(f.line())
            figures[f.name] = f.summary()
        small = os.path.join(tmp, "small.csv")
        write_loans(small, n // 10)
        small_kib, big_kib = peak_kib(batch(every)[:-1] + [small]), peak_kib(batch(every))
        print("peak memory of batch --jobs %d: %d lines %d KiB, %d lines %d KiB (ratio %.2f)" %
              (every, n // 10, small_kib, n, big_kib, big_kib / small_kib))
        figures["batch peak memory, %d / %d lines" % (n, n // 10)] = {"median": big_kib / small_kib,
                                                                      "better": "lower"}
        # What one more line allocates: the difference of two lengths.
        preload = os.path.join(build_dir, "bench", "libbench_alloc_count.so")
        for j in (1, jobs):
            few = allocations(batch(j)[:-1] + [small], preload)
            many = allocations(batch(j), preload)
            print("allocations of batch --jobs %d: %d for %d lines, %d for %d: %.4f a line" %
                  (j, few, n // 10, many, n, (many - few) / (n - n // 10)))
    print(machine.report("over the rounds"))

    if not a.skip_others:
        print()
        figures.update(others(build_dir))
        machine.sample()
        print(machine.report("over the whole run"))
    if a.save:
        with open(a.save, "w") as f:
            json.dump(figures, f, indent=1)
    if a.compare:
        with open(a.compare) as f:
            worse = compare(figures, json.load(f))
        for name, before, now in worse:
            print("WORSE: %s: %.2f, kept %.2f" % (name, now, before))
        if not worse:
            print("compare: no figure is worse than in %s" % a.compare)


if __name__ == "__main__":
    main()
