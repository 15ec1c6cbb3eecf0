"""The cost of a plan of extra payments over its loan, as a ratio.

usage: extra_payments_bench.py BUILD/bench/bench_loan [REPETITIONS]

Runs BM_LoanCalculate and BM_ExtraPaymentPlan (bench/extra_payments_bench.cpp)
interleaved in one process and prints each median and the ratio of the
plan's Calculate-and-plan to the Calculate alone (target: at most 2.2).
Absolute times drift with the machine's load, the ratio much less.
"""
import json
import subprocess
import sys

TARGET = 2.2


def main():
    bench = sys.argv[1]
    repetitions = sys.argv[2] if len(sys.argv) > 2 else "21"
    out = subprocess.run([bench, "--benchmark_filter=LoanCalculate|ExtraPaymentPlan",
                          "--benchmark_enable_random_interleaving=true", "--benchmark_repetitions=" + repetitions,
                          "--benchmark_min_time=0.2", "--benchmark_report_aggregates_only=true",
                          "--benchmark_format=json"], check=True, capture_output=True, text=True).stdout
    medians = {b["run_name"]: b for b in json.loads(out)["benchmarks"] if b.get("aggregate_name") == "median"}
    floor = medians["BM_LoanCalculate"]["real_time"]
    print("%-52s %8.0f us" % ("loan Calculate, 12000 months", floor))
    worst = 0
    for name, b in sorted(medians.items()):
        if name == "BM_LoanCalculate":
            continue
        ratio = b["real_time"] / floor
        worst = max(worst, ratio)
        label = "Calculate and plan, extra %s cents (%d months)" % (name.split("/")[1], b["plan_months"])
        print("%-52s %8.0f us   ratio %.2f" % (label, b["real_time"], ratio))
    print("worst ratio %.2f (target: at most %.1f)" % (worst, TARGET))


if __name__ == "__main__":
    main()
