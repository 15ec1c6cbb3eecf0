"""What an analyst would run instead of accrua-cli batch, for bench/batch_bench.py:
the same CSV of loans (command,principal,rate,years) read with numpy, the
monthly payment of the annuity formula, the total interest and the number of
payments computed in float64 over all loans at once, and one CSV line of
answers a loan written back. A whole Python process, start-up and numpy's
import included.

usage: numpy_loans.py FILE > ANSWERS
"""
import sys

import numpy as np


def main():
    loans = np.loadtxt(sys.argv[1], delimiter=",", skiprows=1, usecols=(1, 2, 3), ndmin=2)
    principal, rate, years = loans[:, 0], loans[:, 1], loans[:, 2]
    i = rate / 1200.0
    n = years * 12.0
    payment = np.round(principal * i / (1.0 - (1.0 + i) ** -n), 2)
    interest = payment * n - principal
    line = np.arange(2, len(loans) + 2)
    sys.stdout.write("line,Payment Amount,Total Interest Paid,Total Number of Payments\n")
    np.savetxt(sys.stdout, np.column_stack((line, payment, interest, n)), fmt=("%d", "%.2f", "%.2f", "%d"),
               delimiter=",")


if __name__ == "__main__":
    main()
