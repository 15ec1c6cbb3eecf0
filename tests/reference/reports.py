"""The three reports as plain text lines, modelled independently from the
report rules, for comparison with `accrua-cli ... --report`."""
from x87 import (Q, add, parse_money, money_text, pad_two_decimals, pad_two_decimals_zero, round_to_cents,
                 general_number_text, div, format_date, is_leap)


def pl(text, width):
    return text if len(text) >= width else " " * (width - len(text)) + text


def pr(text, width, pad=" "):
    return text if len(text) >= width else text + pad * (width - len(text))


def total(x):
    return pad_two_decimals(money_text(x))


def savings_year(period, ppy):
    """The year of savings period `period` (from 1) as the report prints it."""
    return pad_two_decimals_zero(general_number_text(round_to_cents(div(Q(period), Q(ppy)))))


def payment_dates(origin, n):
    """The dates of the n payments of a loan made on origin (y, m, d): monthly
    from one month after it, on its day where the month has one."""
    y, m, d = origin
    dates = []
    for _ in range(n):
        m += 1
        if m == 13:
            m = 1
            y += 1
        day = d
        if m == 2 and d >= 29:
            day = 29 if is_leap(y) else 28
        elif d == 31 and m in (4, 6, 9, 11):
            day = 30
        dates.append((y, m, day))
    return dates


def amortization(purpose, date_text, origin, rate_text, principal_text, count_text, payment_text, rows):
    pay, prin, intr, bal = rows
    out = [pl("Amortization Schedule", 92), ""]
    out.append("     " + purpose + " LOAN")
    out.append(pr("     INTEREST RATE:  " + rate_text + "%", 57)
               + pl("BEGINNING BALANCE:  " + pad_two_decimals(principal_text), 35))
    out.append(pr("     NUMBER OF PAYMENTS:  " + count_text, 57)
               + pl("MONTHLY PAYMENT:  " + pad_two_decimals(payment_text), 35))
    out.append(pr("     DATE OF LOAN:  " + date_text, 57) + pl("AMORTIZED BASE:   365", 35))
    out.append("")
    header = "     " + pr("PMT", 8) + pr("DATE", 15) + pr("PAYMENT AMOUNT", 21) + pr("PRINCIPAL", 18) \
        + pr("INTEREST", 18) + "BALANCE___"
    out.append(header)
    ys = [Q(0)] * 3
    os_ = [Q(0)] * 3

    def totals():
        out.append("     YEARLY TOTALS   " + pl(total(ys[0]), 17) + pl(total(ys[1]), 19) + pl(total(ys[2]), 17))
        out.append("     OVERALL TOTALS  " + pl(total(os_[0]), 17) + pl(total(os_[1]), 19) + pl(total(os_[2]), 17))

    n = len(pay)
    for i, (y, m, day) in enumerate(payment_dates(origin, n)):
        if m == 1 and i != 0:
            totals()
            out.extend(["", "", "", ""])
            out.append(header)
            ys = [Q(0)] * 3
        vals = [parse_money(pay[i]), parse_money(prin[i]), parse_money(intr[i])]
        ys = [add(a, b) for a, b in zip(ys, vals)]
        os_ = [add(a, b) for a, b in zip(os_, vals)]
        out.append("     " + pl(str(i + 1), 3) + pl(format_date(y, m, day), 15) + pl(pad_two_decimals(pay[i]), 15)
                   + pl(pad_two_decimals(prin[i]), 19) + pl(pad_two_decimals(intr[i]), 17)
                   + pl(pad_two_decimals(bal[i]), 18))
        if i == n - 1:
            totals()
    return out


def savings(rate_text, deposit_text, ppy, rows, device):
    bal, intr = rows
    out = [pl("Interest Earned on Deposit", 91 if device == "printer" else 95), ""]
    out.append(pr("     INTEREST RATE:  " + rate_text + "%", 57)
               + pl("AMOUNT DEPOSITED:  " + pad_two_decimals(deposit_text), 35))
    out.extend(["", ""])
    header = pr(pl("PMT ", 26) + pl("YEAR", 7) + pl("INTEREST", 19) + pl("BALANCE", 18), 95, "_")
    out.append(header)
    ysum = osum = Q(0)
    n = len(intr)
    for i in range(n):
        v = parse_money(intr[i])
        ysum = add(ysum, v)
        osum = add(osum, v)
        yv = savings_year(i + 1, ppy)
        out.append(pl(str(i + 1) + ".", 26) + pl(yv, 7) + pl(intr[i], 19) + pl(bal[i], 18))
        if (i + 1) % ppy == 0 or i == n - 1:
            out.append(pl(pr("-", 48, "-"), 70))
            out.append(pl("YEARLY TOTALS ", 36) + pl(total(ysum), 16))
            out.append(pl("OVERALL TOTALS ", 37) + pl(total(osum), 15))
            if i != n - 1:
                out.extend(["", "", ""])
                out.append(header)
            ysum = Q(0)
    return out


def daily(texts, device):
    labels = ["Start Date : ", "Receive Date : ", "Total Days : ", "Annual Interest Rate : ", "Daily Interest Rate : ",
              "Beginning Balance : ", "Payment Amount: ", "Interest Payment : ", "Principal Payment : ",
              "Interest Accrued : ", "Remaining Balance : "]
    out = [pl("Daily Interest Results", 93 if device == "printer" else 97), "", ""]
    for k, (label, value) in enumerate(zip(labels, texts)):
        field = pr(value, 20) if k < 5 else pr(pl(value, 10), 20)
        out.append(pl(label + field, 71))
        if k != len(labels) - 1:
            out.append("")
    return out
