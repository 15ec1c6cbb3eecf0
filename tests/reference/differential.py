"""Compares accrua-cli with the independent model over random field texts,
field by field, message by message, row by row.

usage: differential.py ACCRUA_CLI [--seed N] [--cases N] [--huge N] [--whatif N] [--notes N] [--odd F]

--huge N adds N savings and daily cases whose amounts have from 16 to some
4900 integer digits (a typed deposit or principal such as 7.25E1234, or
centuries of compounding at hundreds of percent), where every text is
written digit by digit far beyond the 18 significant ones.

--whatif N adds N random accrua-cli whatif cases (a random loan with a
recurring extra over a range of months, lumps by month or by date, now and
then an odd text or a lump after the last month), each through the text form
or JSON, now and then once more with --csv FILE, and all of them again as
the lines of one batch, as JSON Lines (the lumps an array) and as CSV (the
lumps one cell's words): the loan's fields and rows, the plan's answers and
rows, the messages and the status against the model's plan, a usage error by
the option the tool names first.

--notes N adds N cases (loan, savings, daily) in which one typed amount or
rate has 19 to 30 significant digits, more than an amount keeps, each with
its note.

--odd F makes that fraction of the amounts and counts odd texts (3 % unless
told): unreadable ones, lower-case and non-ASCII letters, bytes that are no
UTF-8, and words of letters drawn from every character that has a capital.
"""
import argparse
import csv
import json
import os
import random
import subprocess
import sys
import tempfile

# Amounts near the top of the extended range have some 4900 digits, beyond
# the default cap on turning a Python integer into text.
if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import model  # noqa: E402
import reports  # noqa: E402
from x87 import pad_two_decimals  # noqa: E402

LOAN_FIELDS = [
    ("Principal Balance", "MaskEdit_Principle"), ("Interest Rate", "MaskEdit_Interest"),
    ("Payment Amount", "MaskEdit_Payment"), ("Number of Years", "MaskEdit_Years"),
    ("Number of Months", "MaskEdit_Months"), ("Payment Answer", "MaskEdit_PaymentAnswer"),
    ("Years Answer", "MaskEdit_YearsAnswer"), ("Months Answer", "MaskEdit_MonthsAnswer"),
    ("Total Payments Paid", "MaskEdit_TotalPayments"), ("Total Principal Paid", "MaskEdit_TotalPrinciple"),
    ("Total Interest Paid", "MaskEdit_TotalInterest"), ("Total Number of Payments", "MaskEdit_TotalNumberPayments"),
]
SAVINGS_FIELDS = [
    ("Amount Deposited", "MaskEdit_SaveAmount"), ("Interest Rate", "MaskEdit_SaveInterest"),
    ("Compounded", None), ("Years", "MaskEdit_SaveYears"), ("Months", "MaskEdit_SaveMonths"),
    ("Interest Accrued", "MaskEdit_SaveIntAccrued"), ("Ending Balance", "MaskEdit_SaveEndBalance"),
]
DAILY_FIELDS = [
    ("Number of Days", "MaskEdit_Days"), ("Principal Balance", "MaskEdit_DayPrinciple"),
    ("Interest Rate", "MaskEdit_DayInterest"), ("Payment Amount", "MaskEdit_DayPayment"),
    ("Daily Rate", "MaskEdit_DailyRate"), ("Interest Per Period", "MaskEdit_IntPerPeriod"),
    ("Principal Payment", "MaskEdit_principlePayment"), ("Interest Accrued", "MaskEdit_IntAccrued"),
    ("Remaining Balance", "MaskEdit_RemainingBalance"),
]
COMPOUNDED = ["yearly", "bi-yearly", "quarterly", "monthly"]
CAPTIONS = ["Yearly", "Bi-Yearly", "Quarterly", "Monthly"]

TODAY = "03/05/2024"


# The fraction of odd texts (--odd, 3 % unless told).
ODD = 0.03
# Every character whose capital differs from it, for random words of them.
CASED = [chr(c) for c in range(0x110000) if not 0xD800 <= c <= 0xDFFF and chr(c).upper() != chr(c)]


def cased_word(rng):
    """One to three letters that have capitals, beyond Latin-1 more often than
    not, now and then after a digit."""
    word = "".join(rng.choice(CASED) for _ in range(rng.randint(1, 3)))
    return rng.choice(["", "", "1", "2."]) + word


def amount(rng, lo, hi, places=2):
    v = rng.uniform(lo, hi)
    s = "%.*f" % (rng.choice([0, 1, 2, places, 3]), v)
    r = rng.random()
    if r < ODD:
        if rng.random() < 0.25:
            return cased_word(rng)
        return rng.choice(["", " ", "1,500", "$15", "abc", ".", "1e3", "-", "12.5.1", " 12.5", "7 ", "2e-1",
                           "5e", "\u00e9t\u00e9", "stra\u00dfe", "\u20ac5", "\ufb01ve", "\U0001d518", "\u00b5",
                           "\u0436\u0443", "\u0149\u01f0", "1\udcff", "\udce2\udc82x", "\u1e9a\u03c3",
                           "\ufb06\u00ff", "\u0390\u01c6", "\u10d0\u13a0", "\U00010428\u24d0", "\u0587\u1f80"])
    if r < ODD + 0.03:
        return "0"
    return s


def huge_amount(rng):
    mantissa = "%d.%02d" % (rng.randint(1, 9), rng.randint(0, 99))
    return "%sE%d" % (mantissa, rng.choice([rng.randint(15, 40), rng.randint(40, 4900)]))


def count(rng, lo, hi):
    r = rng.random()
    if r < ODD:
        if rng.random() < 0.25:
            return cased_word(rng)
        return rng.choice(["", "2.5", "$1F", "$1f", "$ff", " 3", "3 ", "x", "-0", "+2", "\u00ff", "\u20ac", "\u0436", "\udcc3"])
    return str(rng.randint(lo, hi))


LOAN_OPTIONS = {"MaskEdit_Principle": "principal", "MaskEdit_Interest": "rate", "MaskEdit_Payment": "payment",
                "MaskEdit_Years": "years", "MaskEdit_Months": "months"}
SAVINGS_OPTIONS = {"MaskEdit_SaveAmount": "deposit", "MaskEdit_SaveInterest": "rate", "MaskEdit_SaveYears": "years",
                   "MaskEdit_SaveMonths": "months"}
DAILY_OPTIONS = {"MaskEdit_Days": "days", "MaskEdit_DayPrinciple": "principal", "MaskEdit_DayInterest": "rate",
                 "MaskEdit_DayPayment": "payment"}


def omit(rng, given, optional):
    """Leaves out some of the optional fields, so that another field is the
    last one typed (the one Calculate itself leaves)."""
    for name in optional:
        if rng.random() < 0.15:
            del given[name]


def options(given, names):
    """The command line's field options, shuffled out of the Tab order the
    fields are left in."""
    words = []
    for name in sorted(given, key=lambda n: sum(map(ord, given[n])) % 7):
        words += ["--" + names[name], given[name]]
    return words


def run_cli(cli, args):
    env = dict(os.environ, ACCRUA_TODAY=TODAY, LC_ALL="C")
    p = subprocess.run([cli] + args, capture_output=True, encoding="utf-8", env=env, timeout=120)
    return p.returncode, p.stdout, p.stderr


# ---------------------------------------------------------------- notes

# The significant digits an amount keeps.
AMOUNT_DIGITS = 18


def significant_digits(text):
    """The digits of a money or rate text from the first that is not 0 to
    the last, before any exponent."""
    digits = "".join(c for c in text.split("e")[0].split("E")[0] if "0" <= c <= "9").strip("0")
    return len(digits)


def digits_notes(given, fields, names):
    """The notes on the typed amounts and rates (`names`: their captions by
    field, in the tab's order) that have more significant digits than an
    amount keeps."""
    notes = []
    for name, key in fields:
        if key not in names or key not in given:
            continue
        text = given[key]
        n = significant_digits(text)
        if n > AMOUNT_DIGITS and model.parse_money(text) is not None:
            notes.append(("digits", '%s "%s" has %d significant digits, more than the %d an amount keeps: it is read '
                          "as the nearest amount of %d digits." % (name, text, n, AMOUNT_DIGITS, AMOUNT_DIGITS)))
    return notes


def loan_notes(principal_text, rows):
    """A schedule whose balance grows (it moves away from 0 in the first
    month: the payment does not cover the interest) and one that leaves a
    balance after its last row."""
    pay, _, intr, bal = rows
    notes = []
    if not bal:
        return notes
    if abs(model.parse_money(bal[0])) > abs(model.parse_money(principal_text)):
        notes.append(("balance-grows", "the payment of %s does not cover the first month's interest of %s: the "
                      "balance grows, to %s after the first payment." % (
                          pad_two_decimals(pay[0]), pad_two_decimals(intr[0]), pad_two_decimals(bal[0]))))
    if model.parse_money(bal[-1]) != 0:
        notes.append(("balance-left", "the schedule leaves a balance of %s after its last payment, month %d." % (
            pad_two_decimals(bal[-1]), len(bal))))
    return notes


# The typed amounts and rates of each tab.
LOAN_AMOUNTS = {"MaskEdit_Principle", "MaskEdit_Interest", "MaskEdit_Payment"}
SAVINGS_AMOUNTS = {"MaskEdit_SaveAmount", "MaskEdit_SaveInterest"}
DAILY_AMOUNTS = {"MaskEdit_DayPrinciple", "MaskEdit_DayInterest", "MaskEdit_DayPayment"}


def parse_json(stdout):
    """(fields, schedule lines, report lines, standard error as the text form
    writes it) of a --format json result."""
    result = json.loads(stdout)
    fields = dict(result["fields"])
    rows = []
    if "schedule" in result:
        rows = [",".join(result["schedule"]["columns"])] + [",".join(r) for r in result["schedule"]["rows"]]
    report = [line["text"] for line in result.get("report", [])]
    msgs = [(m["caption"], m["text"]) for m in result["messages"]]
    if result["fault"] is not None:
        msgs.append(("Accrua", result["fault"]))
    notes = [(n["kind"], n["text"]) for n in result["notes"]]
    reason = "the schedule has no payments" if result["command"] == "loan" else None
    return fields, rows, report, expected_stderr(msgs, result["enabled"], reason, notes), result


# Chooses the output form of each case apart from the cases' own random
# stream, so a seed gives the same cases as before the JSON path.
FORM_RNG = random.Random(0)


def outputs(cli, chk, args, schedule=True):
    """Runs the case in the text form or, for about half of the cases, as
    --format json; (exit status, fields, schedule lines, report lines,
    standard error, whether it was JSON) either way."""
    if FORM_RNG.random() < 0.5:
        code, out, err = run_cli(cli, args)
        fields, rows, report = parse_fields(out, schedule)
        return code, fields, rows, report, err, False
    code, out, err = run_cli(cli, args + ["--format", "json"])
    chk.check("json standard error", args, err, "")
    fields, rows, report, messages, result = parse_json(out)
    chk.check("json status", args, result["status"], code)
    chk.check("json enabled", args, result["enabled"], code == 0)
    return code, fields, rows, report, messages, True


def schedule_lines(header, rows, dates=None, years=None):
    """A schedule as the CSV and the JSON write it: the header's names, then
    each row's number, its payment date (a dated loan) or its year
    (savings), and its amounts with two decimals, never rounded again."""
    names = header.split(",")
    extra = "Date" if dates is not None else "Year" if years is not None else None
    if extra:
        names.insert(1, extra)
    out = [",".join(names)]
    for k, row in enumerate(rows):
        cells = [str(k + 1)]
        if dates is not None:
            cells.append(model.format_date(*dates[k]))
        if years is not None:
            cells.append(years[k])
        out.append(",".join(cells + [pad_two_decimals(a) for a in row]))
    return out


def parse_fields(stdout, schedule=True):
    """(fields, schedule lines, report lines) of the tool's standard output."""
    lines = stdout.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    fields = {}
    i = 0
    while i < len(lines) and lines[i] != "":
        name, _, text = lines[i].partition(": ")
        fields[name] = text
        i += 1
    i += 1
    rows = []
    if schedule:
        while i < len(lines) and lines[i] != "":
            rows.append(lines[i])
            i += 1
        i += 1
    return fields, rows, lines[i:]


def report_args(rng):
    device = rng.choice(["preview", "printer"])
    y = rng.randint(1990, 2110)
    m = rng.randint(1, 12)
    d = rng.randint(1, model.days_in_month(y, m))
    purpose = rng.choice(["GENERAL", "HOME", "CAR", ""])
    # Now and then a purpose typed in small letters, some beyond Latin-1 (the
    # report holds "?" for what its Latin-1 lacks, after the capitals).
    if FORM_RNG.random() < 0.2:
        purpose = FORM_RNG.choice(["home", "stra\u00dfe", "caf\u00e9", "\u0436\u0438\u043b\u044c\u0451",
                                   "\u00ff\u0131\ufb01", "\u0390", "\U00010428", "\u00b5"])
    return device, purpose, (y, m, d)


def expected_stderr(msgs, enabled, reason=None, notes=()):
    text = "".join("%s: %s\n" % (c, t) for c, t in msgs)
    text += "".join("Note: %s\n" % t for _, t in notes)
    # The tool is never silent: a command without results and without a box
    # says so in one line.
    if not msgs and not enabled:
        text += "accrua-cli: the calculation gave no results%s.\n" % (" (%s)" % reason if reason else "")
    return text


class Checker:
    def __init__(self):
        self.failures = 0
        self.cases = 0

    def check(self, what, args, got, want):
        self.cases += 1
        if got != want:
            self.failures += 1
            if self.failures <= 10:
                print("MISMATCH in %s\n  args: %r\n  got:  %r\n  want: %r" % (what, args, got, want))


def random_loan(rng):
    """A loan's mode and field texts: mostly realistic, some edges."""
    mode = rng.choice(["payment", "count", "schedule"])
    principal = amount(rng, -50000, 500000)
    rate = amount(rng, -15, 30, 3)
    years = count(rng, -2, 40)
    months = count(rng, -13, 24)
    if rng.random() < 0.7 and model.parse_money(principal) and model.parse_money(rate):
        # a payment near the one that pays the loan off, so schedules are realistic
        p = float(model.parse_money(principal))
        i = float(model.parse_money(rate)) / 1200
        n = rng.randint(6, 480)
        try:
            pay = p * i / (1 - (1 + i) ** -n) if i != 0 else p / n
        except (ZeroDivisionError, OverflowError):
            pay = p / n
        payment = "%.2f" % (pay * rng.uniform(0.98, 1.2))
    else:
        payment = amount(rng, -2000, 20000)
    edge = rng.random()
    if edge < 0.02:
        rate = "-1200"                                # a monthly rate of exactly -1
    elif edge < 0.04:
        y = rng.randint(1, 5)
        years, months = str(y), str(-12 * y)          # a term of zero months
    elif edge < 0.05:
        years = str(rng.choice([1001, 5000, -200000000]))
    given = {"MaskEdit_Principle": principal, "MaskEdit_Interest": rate, "MaskEdit_Payment": payment,
             "MaskEdit_Years": years, "MaskEdit_Months": months}
    omit(rng, given, ["MaskEdit_Payment", "MaskEdit_Years", "MaskEdit_Months"])
    return mode, given


def long_digits(rng, given, names):
    """One of the typed amounts or rates of `names` (if typed) written with
    19 to 30 significant digits, more than an amount keeps; --notes cases."""
    typed = sorted(n for n in names if n in given)
    if not typed:
        return
    key = rng.choice(typed)
    whole = str(rng.randint(1, 9)) + "".join(rng.choice("0123456789") for _ in range(rng.randint(0, 6)))
    fraction = "".join(rng.choice("0123456789") for _ in range(rng.randint(19, 30) - len(whole) - 1)) + "1"
    given[key] = rng.choice(["", "-"] if key != "MaskEdit_SaveAmount" else [""]) + whole + "." + fraction


def loan_case(rng, cli, chk, limits, long=False):
    mode, given = random_loan(rng)
    if long:
        long_digits(rng, given, LOAN_AMOUNTS)
    args = ["loan", "--mode", mode] + options(given, LOAN_OPTIONS) + ["--schedule"]
    loan = model.Loan()
    fields = dict(model.LOAN_INITIAL)
    with_report = rng.random() < 0.3
    if with_report:
        device, purpose, origin = report_args(rng)
        args += ["--report", device, "--purpose", purpose, "--date", model.format_date(*origin)]
    run = loan.calculate(fields, mode, limits["count"], limits["term"], given)
    code, got_fields, rows, report, err, json_form = outputs(cli, chk, args)
    want_fields = {name: run.f[key] for name, key in LOAN_FIELDS}
    chk.check("loan fields", args, got_fields, want_fields)
    notes = digits_notes(given, LOAN_FIELDS, LOAN_AMOUNTS) + loan_notes(run.f["MaskEdit_Principle"], loan.rows) \
        if run.enabled else []
    chk.check("loan messages", args, err,
              expected_stderr(run.msgs, run.enabled, "the schedule has no payments", notes))
    chk.check("loan exit", args, code, 0 if run.enabled else 1)
    n = len(loan.rows[0])
    if json_form:
        # The columns of --csv: a loan that ends with results has its
        # payment dates with --date (given with the report).
        dates = reports.payment_dates(origin, n) if with_report and run.enabled else None
        want_rows = schedule_lines("Month,Payment,Principal,Interest,Balance",
                                   [[loan.rows[c][k] for c in range(4)] for k in range(n)], dates=dates)
    else:
        want_rows = ["Month,Payment,Principal,Interest,Balance"] + [
            "%d,%s,%s,%s,%s" % (k + 1, loan.rows[0][k], loan.rows[1][k], loan.rows[2][k], loan.rows[3][k])
            for k in range(n)]
    chk.check("loan rows", args, rows, want_rows)
    if not with_report and FORM_RNG.random() < 0.25:
        dated_csv_case(cli, chk, args, loan, run)
    if with_report:
        want_report = []
        if run.enabled:
            payment_text = run.f["MaskEdit_PaymentAnswer"] if mode == "payment" else run.f["MaskEdit_Payment"]
            want_report = reports.amortization(model.report_text(purpose), model.format_date(*origin), origin,
                                               run.f["MaskEdit_Interest"], run.f["MaskEdit_Principle"],
                                               run.f["MaskEdit_TotalNumberPayments"], payment_text, loan.rows)
        chk.check("amortization report", args, report, want_report)


def dated_csv_case(cli, chk, args, loan, run):
    """The same loan again with --csv FILE --date: the file holds the model's
    rows and payment dates, and only when the command ends with results."""
    y = FORM_RNG.randint(1990, 2110)
    m = FORM_RNG.randint(1, 12)
    origin = (y, m, min(FORM_RNG.choice([1, 15, 28, 29, 30, 31]), model.days_in_month(y, m)))
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "schedule.csv")
        dated = args + ["--csv", path, "--date", model.format_date(*origin)]
        code, _, _ = run_cli(cli, dated)
        chk.check("dated csv exit", dated, code, 0 if run.enabled else 1)
        if not run.enabled:
            chk.check("dated csv written", dated, os.path.exists(path), False)
            return
        with open(path) as f:
            got = f.read().split("\n")
    n = len(loan.rows[0])
    want = schedule_lines("Month,Payment,Principal,Interest,Balance",
                          [[loan.rows[c][k] for c in range(4)] for k in range(n)],
                          dates=reports.payment_dates(origin, n)) + [""]
    chk.check("dated csv", dated, got, want)


def savings_case(rng, cli, chk, limits, huge=False, long=False):
    idx = rng.randrange(4)
    deposit = amount(rng, -20000, 200000)
    rate = amount(rng, -10, 25, 3)
    years = count(rng, -3, 60)
    months = rng.choice(["0", "3", "6", "9", "06", str(rng.randint(0, 13))]) if rng.random() < 0.9 \
        else count(rng, -2, 12)
    if huge and rng.random() < 0.1:
        # Centuries of monthly compounding at hundreds of percent: balances
        # of well over a thousand digits, each period's text in full.
        idx, deposit, rate = 3, amount(rng, 1, 20000), str(rng.randint(100, 600))
        years, months = str(rng.randint(300, 1000)), "0"
    elif huge:
        deposit, years = huge_amount(rng), str(rng.randint(0, 3))
    given = {"MaskEdit_SaveAmount": deposit, "MaskEdit_SaveInterest": rate, "MaskEdit_SaveYears": years,
             "MaskEdit_SaveMonths": months}
    omit(rng, given, ["MaskEdit_SaveYears", "MaskEdit_SaveMonths"])
    if long:
        long_digits(rng, given, SAVINGS_AMOUNTS)
    args = ["savings", "--compounded", COMPOUNDED[idx]] + options(given, SAVINGS_OPTIONS) + ["--schedule"]
    fields = {"MaskEdit_SaveAmount": "0.00", "MaskEdit_SaveInterest": "0", "MaskEdit_SaveYears": "0",
              "MaskEdit_SaveMonths": "0", "MaskEdit_SaveIntAccrued": "0.00", "MaskEdit_SaveEndBalance": "0.00"}
    with_report = rng.random() < 0.4 and not (huge and model.parse_whole(years) is not None
                                                and model.parse_whole(years) >= 100)
    if with_report:
        device = rng.choice(["preview", "printer"])
        args += ["--report", device]
    run, (bal, intr) = model.savings(fields, idx, limits["years"], given)
    code, got_fields, rows, report, err, json_form = outputs(cli, chk, args)
    want = {name: (run.f[key] if key else CAPTIONS[idx]) for name, key in SAVINGS_FIELDS}
    chk.check("savings fields", args, got_fields, want)
    notes = digits_notes(given, SAVINGS_FIELDS, SAVINGS_AMOUNTS) if run.enabled else []
    chk.check("savings messages", args, err, expected_stderr(run.msgs, run.enabled, None, notes))
    chk.check("savings exit", args, code, 0 if run.enabled else 1)
    if json_form:
        ppy = model.periods_per_year(idx)
        want_rows = schedule_lines("Period,Interest,Balance", [[intr[k], bal[k]] for k in range(len(bal))],
                                   years=[reports.savings_year(k + 1, ppy) for k in range(len(bal))])
    else:
        want_rows = ["Period,Interest,Balance"] + ["%d,%s,%s" % (k + 1, intr[k], bal[k]) for k in range(len(bal))]
    if run.enabled:
        chk.check("savings rows", args, rows, want_rows)
    if with_report:
        want_report = []
        if run.enabled:
            want_report = reports.savings(run.f["MaskEdit_SaveInterest"], run.f["MaskEdit_SaveAmount"],
                                          model.periods_per_year(idx), (bal, intr), device)
        chk.check("savings report", args, report, want_report)


def daily_case(rng, cli, chk, huge=False, long=False):
    days = count(rng, -2, 400)
    principal = amount(rng, -20000, 200000)
    if huge:
        principal = huge_amount(rng)
    rate = amount(rng, -10, 30, 3)
    payment = amount(rng, -500, 5000)
    given = {"MaskEdit_Days": days, "MaskEdit_DayPrinciple": principal, "MaskEdit_DayInterest": rate,
             "MaskEdit_DayPayment": payment}
    omit(rng, given, ["MaskEdit_DayPayment"])
    if long:
        long_digits(rng, given, DAILY_AMOUNTS)
    args = ["daily"] + options(given, DAILY_OPTIONS)
    fields = {"MaskEdit_Days": "0", "MaskEdit_DayPrinciple": "0.00", "MaskEdit_DayInterest": "0",
              "MaskEdit_DayPayment": "0.00", "MaskEdit_DailyRate": "0.0", "MaskEdit_IntPerPeriod": "0.00",
              "MaskEdit_principlePayment": "0.00", "MaskEdit_IntAccrued": "0", "MaskEdit_RemainingBalance": "0"}
    with_report = rng.random() < 0.4
    if with_report:
        device = rng.choice(["preview", "printer"])
        args += ["--report", device]
    run = model.daily(fields, given)
    code, got_fields, _, report, err, _ = outputs(cli, chk, args, schedule=False)
    dates = (got_fields.get("Start Date", ""), got_fields.get("Receive Date", ""))
    got_fields = {k: v for k, v in got_fields.items() if k not in ("Start Date", "Receive Date")}
    want = {name: run.f[key] for name, key in DAILY_FIELDS}
    chk.check("daily fields", args, got_fields, want)
    notes = digits_notes(given, DAILY_FIELDS, DAILY_AMOUNTS) if run.enabled else []
    chk.check("daily messages", args, err, expected_stderr(run.msgs, run.enabled, None, notes))
    chk.check("daily exit", args, code, 0 if run.enabled else 1)
    if with_report:
        want_report = []
        if run.enabled:
            texts = [dates[0], dates[1], run.f["MaskEdit_Days"], run.f["MaskEdit_DayInterest"] + "%"] + [
                run.f[k] for k in ("MaskEdit_DailyRate", "MaskEdit_DayPrinciple", "MaskEdit_DayPayment",
                                   "MaskEdit_IntPerPeriod", "MaskEdit_principlePayment", "MaskEdit_IntAccrued",
                                   "MaskEdit_RemainingBalance")]
            want_report = reports.daily(texts, device)
        chk.check("daily report", args, report, want_report)


# ---------------------------------------------------------------- whatif

PLAN_HEADER = "Month,Payment,Extra,Principal,Interest,Balance"
TODAY_DATE = (2024, 3, 5)
ODD_AMOUNTS = ["abc", "-5", "0", "0.004", "-0", "", "1,5", "$5", "5e", " 25 ", "1E2", "0.005"]
ODD_MONTHS = ["0", "-1", "x", "2.5", "", "$C", " 7", "+3", "$FFFFFFFF"]


def extra_cents(text):
    """An extra's amount in cents as the tool reads it: money above 0 that
    keeps a cent once rounded; None otherwise."""
    v = model.parse_money(text)
    if v is None or not v > 0:
        return None
    try:
        cents = model.round_to_cents(v)
    except model.Fault:
        return None
    return cents if cents != 0 else None


def extra_month(text):
    n = model.parse_whole(text)
    return n if n is not None and n >= 1 else None


def random_date(rng, lo=1990, hi=2090):
    y = rng.randint(lo, hi)
    m = rng.randint(1, 12)
    return (y, m, min(rng.choice([1, 5, 15, 28, 29, 30, 31]), model.days_in_month(y, m)))


def random_extras(rng, months):
    """The extras of a what-if as words: mostly sensible, a few odd texts, a
    few lumps after the last of the loan's `months` (or its payoff)."""
    def odd():
        return rng.random() < 0.05

    def amount_text(lo, hi):
        return rng.choice(ODD_AMOUNTS) if odd() else "%.*f" % (rng.choice([0, 2, 3]), rng.uniform(lo, hi))

    def month_text():
        if odd():
            return rng.choice(ODD_MONTHS)
        return str(months + rng.randint(1, 3) if rng.random() < 0.05 else rng.randint(1, months))

    words = []
    origin = random_date(rng) if rng.random() < 0.4 else None
    if rng.random() < 0.6:
        words += ["--extra", amount_text(1, 800)]
        if rng.random() < 0.3:
            words += ["--extra-from", month_text()]
        if rng.random() < 0.3:
            words += ["--extra-to", month_text()]
    elif rng.random() < 0.03:
        words += [rng.choice(["--extra-from", "--extra-to"]), "2"]
    for _ in range(rng.choice([0, 0, 1, 1, 2, 3])):
        where = month_text()
        if (origin and rng.random() < 0.5) or rng.random() < 0.02:
            y, m, d = origin or TODAY_DATE
            k = rng.randint(-3, months + 2)
            y, m = y + (m - 1 + k) // 12, (m - 1 + k) % 12 + 1
            where = model.format_date(y, m, min(rng.randint(1, 31), model.days_in_month(y, m)))
            if odd():
                where = rng.choice(["02/30/2024", "13/01/2024", "1/2/", "00/00/0000"])
        words += ["--lump", amount_text(50, 30000) + "@" + where]
    if origin:
        words += ["--date", model.format_date(*origin) if not odd() else rng.choice(["13/01/2024", "x", "2/30/24"])]
    return words


def read_extras(words):
    """The extras as the tool reads them, or the option of the first usage
    error, in the order the tool checks them: the date, the recurring extra
    and its months, then each lump."""
    given = {}
    lumps = []
    for k in range(0, len(words), 2):
        if words[k] == "--lump":
            lumps.append(words[k + 1])
        else:
            given[words[k][2:]] = words[k + 1]
    origin = None
    if "date" in given:
        origin = model.parse_date(given["date"], TODAY_DATE)
        if origin is None:
            return "--date", None
    extra, first, last = None, 1, None
    if "extra" in given:
        extra = extra_cents(given["extra"])
        if extra is None:
            return "--extra", None
        for name in ("extra-from", "extra-to"):
            if name in given and extra_month(given[name]) is None:
                return "--" + name, None
        first = extra_month(given.get("extra-from", "1"))
        last = extra_month(given["extra-to"]) if "extra-to" in given else None
        if last is not None and first > last:
            return "--extra-from", None
    elif "extra-from" in given or "extra-to" in given:
        return "--extra-from", None
    requests = []
    for text in lumps:
        amount, at, where = text.partition("@")
        cents = extra_cents(amount) if at else None
        if cents is None:
            return "--lump", None
        if "/" in where:
            date = model.parse_date(where, TODAY_DATE)
            if date is None or origin is None:
                return "--lump", None
            requests.append((text, cents, None, date))
        else:
            month = extra_month(where)
            if month is None:
                return "--lump", None
            requests.append((text, cents, month, None))
    return None, (extra, first, last, requests, origin)


def whatif_model(loan, run, extras):
    """(answers, plan rows, messages, enabled) of the what-if over the loan's
    run: the loan's own end when it has no results, a lump after the last
    month refused, else the plan."""
    extra, first, last, requests, origin = extras
    if not run.enabled:
        return None, [], list(run.msgs), False
    count = loan.schedule[0]
    lumps = []
    for text, cents, month, date in requests:
        if date is not None:
            month = model.lump_month(origin, count, date)
        elif month > count:
            month = None
        if month is None:
            where = " (%s)" % model.format_date(*reports.payment_dates(origin, count)[-1]) if origin else ""
            refusal = 'The lump sum "%s" falls after the last month of the schedule, month %d%s.' % (text, count, where)
            return None, [], list(run.msgs) + [("Error", refusal)], False
        lumps.append((month, cents))
    try:
        plan = model.whatif(loan, extra, first, last, lumps)
    except model.Fault as f:
        return None, [], list(run.msgs) + [("Accrua", f.text + ".")], False
    answers = model.whatif_answers(loan, plan)
    if origin:
        answers["Plan Last Payment Date"] = model.format_date(*reports.payment_dates(origin, len(plan.rows))[-1])
    return answers, [",".join(r) for r in plan.row_texts()], list(run.msgs), True


class WhatIf:
    """One what-if scenario: its command line and what the model expects of
    it (the option of the first usage error, or the fields with the plan's
    answers, the plan's and the loan's rows, the messages and whether it
    ends with results)."""

    def __init__(self, args, problem=None):
        self.args = args
        self.problem = problem
        self.fields = self.rows = self.loan_rows = self.msgs = None
        self.json_rows = self.json_loan_rows = None  # as the JSON schedules hold them
        self.notes = []
        self.enabled = self.plan = False


def check_whatif_json(chk, case, result, what):
    """A whatif result object (of --format json or a batch line) against the
    model: every field and answer, the plan's and the loan's rows, the
    messages and the status."""
    args = case.args
    if case.problem:
        chk.check(what + " usage status", args, result["status"], 2)
        chk.check(what + " usage error", args, result.get("error", "").startswith(case.problem + " "), True)
        return
    if "error" in result:
        chk.check(what + " ran", args, result["error"], None)
        return
    fields = dict(result["fields"])
    rows = [PLAN_HEADER]
    if result["plan"] is not None:
        fields.update(result["plan"]["fields"])
        rows = [",".join(result["plan"]["schedule"]["columns"])] + [
            ",".join(r) for r in result["plan"]["schedule"]["rows"]]
    chk.check(what + " plan", args, result["plan"] is not None, case.plan)
    chk.check(what + " loan rows", args, [",".join(result["schedule"]["columns"])] + [
        ",".join(r) for r in result["schedule"]["rows"]], case.json_loan_rows)
    chk.check(what + " fields", args, fields, case.fields)
    chk.check(what + " rows", args, rows, case.json_rows)
    chk.check(what + " enabled", args, result["enabled"], case.enabled)
    chk.check(what + " status", args, result["status"], 0 if case.enabled else 1)
    got_msgs = [(m["caption"], m["text"]) for m in result["messages"]]
    if result["fault"] is not None:
        got_msgs.append(("Accrua", result["fault"]))
    chk.check(what + " messages", args, got_msgs, case.msgs)
    chk.check(what + " notes", args, [(n["kind"], n["text"]) for n in result["notes"]], case.notes)


def whatif_case(rng, cli, chk, limits):
    """A random what-if through the text form or JSON (and, now and then,
    --csv FILE); the case, for the batch."""
    mode, given = random_loan(rng)
    loan = model.Loan()
    run = loan.calculate(dict(model.LOAN_INITIAL), mode, limits["count"], limits["term"], given)
    words = random_extras(rng, loan.schedule[0] if run.enabled else 24)
    args = ["whatif", "--mode", mode] + options(given, LOAN_OPTIONS) + words + ["--schedule"]
    problem, extras = read_extras(words)
    case = WhatIf(args, problem)
    json_form = rng.random() < 0.5
    code, out, err = run_cli(cli, args + (["--format", "json"] if json_form else []))
    if problem:
        chk.check("whatif usage status", args, code, 2)
        chk.check("whatif usage output", args, out, "")
        chk.check("whatif usage error", args, err.split("\n")[0].startswith("accrua-cli whatif: " + problem + " "),
                  True)
        return case
    answers, plan_rows, case.msgs, case.enabled = whatif_model(loan, run, extras)
    # The loan's notes, when the what-if ends with results.
    if case.enabled:
        case.notes = digits_notes(given, LOAN_FIELDS, LOAN_AMOUNTS) + loan_notes(run.f["MaskEdit_Principle"],
                                                                                 loan.rows)
    case.plan = answers is not None
    case.fields = {name: run.f[key] for name, key in LOAN_FIELDS}
    case.fields.update(answers or {})
    case.rows = [PLAN_HEADER] + plan_rows
    case.loan_rows = ["Month,Payment,Principal,Interest,Balance"] + [
        ",".join([str(k + 1)] + [loan.rows[c][k] for c in range(4)]) for k in range(len(loan.rows[0]))]
    # The JSON schedules have the columns of --csv: with --date, the payment
    # dates of a what-if that ends with results.
    origin = extras[4] if case.enabled else None
    n = len(loan.rows[0])
    case.json_loan_rows = schedule_lines("Month,Payment,Principal,Interest,Balance",
                                         [[loan.rows[c][k] for c in range(4)] for k in range(n)],
                                         dates=reports.payment_dates(origin, n) if origin else None)
    case.json_rows = schedule_lines(PLAN_HEADER, [row.split(",")[1:] for row in plan_rows],
                                    dates=reports.payment_dates(origin, len(plan_rows)) if origin else None)
    if json_form:
        chk.check("whatif json standard error", args, err, "")
        check_whatif_json(chk, case, json.loads(out), "whatif json")
        chk.check("whatif json exit", args, code, 0 if case.enabled else 1)
    else:
        fields, rows, _ = parse_fields(out)
        chk.check("whatif fields", args, fields, case.fields)
        chk.check("whatif rows", args, rows, case.rows)
        chk.check("whatif messages", args, err, expected_stderr(case.msgs, case.enabled,
                                                                  "the schedule has no payments", case.notes))
        chk.check("whatif exit", args, code, 0 if case.enabled else 1)
    if extras[4] and rng.random() < 0.3:
        whatif_csv_case(cli, chk, args, extras[4], plan_rows, case.enabled)
    return case


def batch_options(args):
    """The options of a command line as (name, text) pairs; a flag's text
    is true."""
    pairs = []
    k = 1
    while k < len(args):
        name = args[k][2:]
        if name == "schedule":
            pairs.append((name, True))
            k += 1
        else:
            pairs.append((name, args[k + 1]))
            k += 2
    return pairs


def whatif_batch(cli, chk, cases, rng):
    """The cases once more as the lines of one batch on several jobs: JSON
    Lines with the lumps as an array and, for those whose texts a CSV cell
    can hold, CSV with the lumps as one cell's words; each result against
    the model as --format json's."""
    # A text no UTF-8 can carry has no JSON form; a blank inside a lump or an
    # empty text has no CSV one (a cell's words, an empty cell not given).
    def writable(case):
        return all(not 0xD800 <= ord(c) <= 0xDFFF for word in case.args for c in word)

    def cell_fits(case):
        return all(value is True or (value != "" and (name != "lump" or not any(c in value for c in " \t")))
                   for name, value in batch_options(case.args))

    lines = []
    for case in cases:
        if not writable(case):
            continue
        obj = {"command": "whatif"}
        for name, value in batch_options(case.args):
            if name == "lump":
                obj.setdefault("lump", []).append(value)
            else:
                obj[name] = value
        if "lump" in obj and len(obj["lump"]) == 1 and rng.random() < 0.5:
            obj["lump"] = obj["lump"][0]
        lines.append((case, json.dumps(obj, ensure_ascii=rng.random() < 0.5)))
    columns = ["command", "mode", "principal", "rate", "payment", "years", "months", "extra", "extra-from", "extra-to",
               "lump", "date", "schedule"]
    csv_cases = [case for case, _ in lines if cell_fits(case)]
    with tempfile.TemporaryDirectory() as tmp:
        for form, path, batch_cases in (("jsonl", os.path.join(tmp, "in.jsonl"), [c for c, _ in lines]),
                                        ("csv", os.path.join(tmp, "in.csv"), csv_cases)):
            with open(path, "w", encoding="utf-8", newline="") as f:
                if form == "jsonl":
                    f.write("".join(text + "\n" for _, text in lines))
                else:
                    writer = csv.writer(f, lineterminator="\n")
                    writer.writerow(columns)
                    for case in batch_cases:
                        cells = {"command": "whatif"}
                        for name, value in batch_options(case.args):
                            value = "true" if value is True else value
                            cells[name] = cells[name] + " " + value if name in cells else value
                        writer.writerow([cells.get(c, "") for c in columns])
            code, out, err = run_cli(cli, ["batch", "--jobs", "4", path])
            results = [json.loads(line) for line in out.split("\n") if line]
            chk.check("whatif batch " + form + " lines", [path], len(results), len(batch_cases))
            chk.check("whatif batch " + form + " exit", [path], code,
                      0 if all(c.enabled and not c.problem for c in batch_cases) else 1)
            for case, result in zip(batch_cases, results):
                check_whatif_json(chk, case, result, "whatif batch " + form)


def whatif_csv_case(cli, chk, args, origin, plan_rows, enabled):
    """The same what-if with --csv FILE: the plan's rows with each payment's
    date after the month, and no file when the command ends without them."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "plan.csv")
        dated = args + ["--csv", path]
        code, _, _ = run_cli(cli, dated)
        chk.check("whatif csv exit", dated, code, 0 if enabled else 1)
        if not enabled:
            chk.check("whatif csv written", dated, os.path.exists(path), False)
            return
        with open(path) as f:
            got = f.read().split("\n")
    want = schedule_lines(PLAN_HEADER, [row.split(",")[1:] for row in plan_rows],
                          dates=reports.payment_dates(origin, len(plan_rows))) + [""]
    chk.check("whatif csv", dated, got, want)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("cli")
    ap.add_argument("--seed", type=int, default=20261222)
    ap.add_argument("--cases", type=int, default=150)
    ap.add_argument("--huge", type=int, default=0)
    ap.add_argument("--whatif", type=int, default=0)
    ap.add_argument("--notes", type=int, default=0)
    ap.add_argument("--only", choices=["loan", "savings", "daily"])
    ap.add_argument("--odd", type=float, default=0.03)
    ap.add_argument("--count-limit-text", default="Cannot Amortize the current values!  "
                    "The loan would need more than 12000 payments (1000 years).")
    ap.add_argument("--term-limit-text", default="The loan cannot be longer than 12000 months (1000 years)!")
    ap.add_argument("--years-limit-text", default="The number of YEARS must be between -1000 and 1000!")
    a = ap.parse_args()
    global ODD
    ODD = a.odd
    limits = {"count": a.count_limit_text, "term": a.term_limit_text, "years": a.years_limit_text}
    rng = random.Random(a.seed)
    FORM_RNG.seed(a.seed + 1)
    chk = Checker()
    for _ in range(a.cases):
        kind = a.only or rng.choice(["loan", "savings", "daily"])
        if kind == "loan":
            loan_case(rng, a.cli, chk, limits)
        elif kind == "savings":
            savings_case(rng, a.cli, chk, limits)
        else:
            daily_case(rng, a.cli, chk)
    for _ in range(a.huge):
        if rng.random() < 0.6:
            savings_case(rng, a.cli, chk, limits, huge=True)
        else:
            daily_case(rng, a.cli, chk, huge=True)
    # The what-if cases draw from a stream of their own, so a seed gives the
    # same loan, savings and daily cases with or without them.
    whatif_rng = random.Random(a.seed + 2)
    cases = [whatif_case(whatif_rng, a.cli, chk, limits) for _ in range(a.whatif)]
    if cases:
        whatif_batch(a.cli, chk, cases, whatif_rng)
    # Cases with an amount or a rate typed with more digits than an amount
    # keeps, on a stream of their own.
    notes_rng = random.Random(a.seed + 3)
    for _ in range(a.notes):
        kind = notes_rng.choice(["loan", "loan", "savings", "daily"])
        if kind == "loan":
            loan_case(notes_rng, a.cli, chk, limits, long=True)
        elif kind == "savings":
            savings_case(notes_rng, a.cli, chk, limits, long=True)
        else:
            daily_case(notes_rng, a.cli, chk, long=True)
    passed = chk.cases - chk.failures
    print("differential: %d passed, %d failed" % (passed, chk.failures))
    return 1 if chk.failures else 0


if __name__ == "__main__":
    sys.exit(main())
