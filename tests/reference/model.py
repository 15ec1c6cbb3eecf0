"""The loan, savings and daily commands over field texts, modelled
independently of the C++ program on the exact arithmetic of x87.py.

Each command takes a dict of field texts, and optionally a dict of the words
typed into some of them (then left in the Tab order), and returns (fields,
messages, enabled, rows) where messages is the list of (caption, text) the
command showed, in order, and a fault appears as ("Accrua", text + ".").
"""
from x87 import *  # noqa: F401,F403
from x87 import Q, Fault
from reports import payment_dates

MAX_MONTHS = 12000


def nv(text):
    return '"' + text + '" is not a valid value!'


def ni(text):
    return '"' + text + '" is not a valid integer value!'


class Run:
    def __init__(self, fields):
        self.f = dict(fields)
        self.msgs = []
        self.enabled = False
        self.watched = set()

    def set(self, name, text):
        if self.f.get(name) == text:
            return
        self.f[name] = text
        if name in self.watched:
            self.enabled = False

    def box(self, caption, text):
        self.msgs.append((caption, text))


# ---------------------------------------------------------------- typing

def typed(text, capitals=True):
    """What a calculator field hands to the calculations after the word is
    typed into it: a byte that is no UTF-8 (a lone surrogate escape, as the
    command line's words arrive here) is U+FFFD; with capitals, every
    character is its capital by the full case mapping ("ß" gives "SS", "ж"
    "Ж", "ΐ" three characters). Python's str.upper is that mapping, of the
    same Unicode version as the window's toolkit, for every code point."""
    text = "".join("\ufffd" if 0xDC80 <= ord(c) <= 0xDCFF else c for c in text)
    return text.upper() if capitals else text


def report_text(text, capitals=True):
    """The report's single-byte text of a typed word (the purpose in
    capitals, the date as typed): "?" for each UTF-16 unit of a character
    beyond Latin-1, after the capitals."""
    return "".join(c if ord(c) < 256 else "?" * (2 if ord(c) > 0xFFFF else 1) for c in typed(text, capitals))


# Which rule runs on leaving each entry field.
FIELD_CLASS = {
    "MaskEdit_Principle": "money", "MaskEdit_Payment": "money", "MaskEdit_SaveAmount": "money",
    "MaskEdit_DayPrinciple": "money", "MaskEdit_DayPayment": "money",
    "MaskEdit_Interest": "rate", "MaskEdit_SaveInterest": "rate", "MaskEdit_DayInterest": "rate",
    "MaskEdit_Years": "count", "MaskEdit_Months": "count", "MaskEdit_SaveYears": "count",
    "MaskEdit_SaveMonths": "count", "MaskEdit_Days": "count",
}

# The entry fields of each tab in the order the Tab key visits them.
LOAN_TAB = ["MaskEdit_Principle", "MaskEdit_Interest", "MaskEdit_Payment", "MaskEdit_Years", "MaskEdit_Months"]
SAVINGS_TAB = ["MaskEdit_SaveAmount", "MaskEdit_SaveInterest", "MaskEdit_SaveYears", "MaskEdit_SaveMonths"]
DAILY_TAB = ["MaskEdit_Days", "MaskEdit_DayPrinciple", "MaskEdit_DayInterest", "MaskEdit_DayPayment"]


def leave(run, name):
    """The rule of the field being left; False when it keeps the user there."""
    text = run.f[name]
    kind = FIELD_CLASS[name]
    if kind == "count":
        ok = parse_whole(text) is not None
    else:
        ok = parse_money(text) is not None
    if not ok:
        run.box("Error", nv(text))
        if kind != "money":
            run.set(name, "0")
        return False
    if kind == "money":
        run.set(name, pad_two_decimals(text))
    return True


def type_and_leave(run, tab, given):
    """The user types the given texts (a dict by field) into their fields and
    leaves them in the Tab order; the last is left by Calculate, which then
    goes on whatever its rule said. False when Calculate is never reached."""
    order = [name for name in tab if name in given]
    for name in order:
        run.f[name] = typed(given[name])
    for k, name in enumerate(order):
        if not leave(run, name) and k + 1 < len(order):
            return False
    return True


LOAN_WATCHED = {"MaskEdit_Principle", "MaskEdit_Interest", "MaskEdit_Payment", "MaskEdit_Years",
                "MaskEdit_Months"}

LOAN_INITIAL = {
    "MaskEdit_Principle": "0.00", "MaskEdit_Interest": "0", "MaskEdit_Payment": "0.00",
    "MaskEdit_Years": "0", "MaskEdit_Months": "0", "MaskEdit_PaymentAnswer": "0.00",
    "MaskEdit_YearsAnswer": "0", "MaskEdit_MonthsAnswer": "0", "MaskEdit_TotalPayments": "0.00",
    "MaskEdit_TotalPrinciple": "0.00", "MaskEdit_TotalInterest": "0.00",
    "MaskEdit_TotalNumberPayments": "0",
}


class Loan:
    """The loan state and its four row stores, alive across commands."""

    def __init__(self):
        self.LoanYears = 0
        self.LoanMonths = 0
        self.Payment = Q(0)
        self.rows = ([], [], [], [])  # payment, principal, interest, balance
        self.schedule = (0, Q(0), Q(0), Q(0))  # count, monthly rate, payment, principal
        self.totals = (Q(0), Q(0), Q(0))  # paid, principal, interest

    # ---- schedule
    def build(self, run, count, i, payment, principal):
        pay, prin, intr, bal = [], [], [], []
        tp = ti = tpaid = Q(0)
        a = round_to_cents(payment)
        balance = round_to_cents(principal)
        for _ in range(max(count, 0)):
            ri = round_to_cents(mul(balance, i))
            if a > add(ri, balance):
                a = add(balance, ri)
            rp = round_to_cents(sub(a, ri))
            balance = round_to_cents(sub(balance, rp))
            bal.append(general_number_text(balance))
            prin.append(general_number_text(rp))
            intr.append(general_number_text(ri))
            pay.append(general_number_text(a))
            tp = add(tp, rp)
            ti = add(ti, ri)
            tpaid = add(tpaid, a)
        self.rows = (pay, prin, intr, bal)
        # What a what-if plan starts from: the schedule's own arguments and totals.
        self.schedule = (count, i, payment, principal)
        self.totals = (tpaid, tp, ti)
        run.set("MaskEdit_TotalPayments", money_text(tpaid))
        run.set("MaskEdit_TotalPrinciple", money_text(tp))
        run.set("MaskEdit_TotalInterest", money_text(ti))
        run.set("MaskEdit_TotalNumberPayments", str(len(pay)))
        run.set("MaskEdit_YearsAnswer", str(self.LoanYears))
        run.set("MaskEdit_MonthsAnswer", str(self.LoanMonths))
        run.set("MaskEdit_PaymentAnswer", money_text(self.Payment))

    def count_payments(self, run, i, a, p, limit_text):
        g = mul(add(i, 1), p)
        if not (a >= sub(g, p)):
            run.box("Error", "Cannot Amortize the current values!  The payment amount is too small.")
            return -1
        k = 0
        balance = p
        while True:
            g = mul(add(i, 1), balance)
            balance = sub(g, a)
            k += 1
            if k > MAX_MONTHS:
                run.box("Error", limit_text)
                return -2
            if a > mul(add(i, 1), balance):
                break
        x = add(Q(k), div(g, a))
        if x > add(trunc_(x), H):
            k += 1
        if k > MAX_MONTHS:
            run.box("Error", limit_text)
            return -2
        self.LoanYears = k // 12
        self.LoanMonths = k % 12
        self.build(run, k, i, a, p)
        return k

    def number_of_payments(self, run, limit_text):
        principal = parse_money(run.f["MaskEdit_Principle"])
        annual = mul(parse_money(run.f["MaskEdit_Interest"]), C01)
        self.Payment = parse_money(run.f["MaskEdit_Payment"])
        monthly = mul(annual, C12)
        first = mul(add(monthly, 1), principal)
        if principal > sub(first, self.Payment):
            c = self.count_payments(run, monthly, self.Payment, principal, limit_text)
            if c >= 0:
                run.set("MaskEdit_Years", str(self.LoanYears))
                run.set("MaskEdit_Months", str(self.LoanMonths))
                run.set("MaskEdit_TotalNumberPayments", str(self.LoanYears * 12 + self.LoanMonths))
                return True
            return False
        run.box("Accrua", "A loan of " + currency_text(principal) + " cannot be paid off with a payment of "
                + currency_text(self.Payment))
        return False

    def payment_amount(self, run, limit_text):
        principal = parse_money(run.f["MaskEdit_Principle"])
        annual = mul(parse_money(run.f["MaskEdit_Interest"]), C01)
        y = parse_whole(run.f["MaskEdit_Years"])
        self.LoanYears = y
        n = i32(parse_whole(run.f["MaskEdit_Months"]) + i32(y * 12))
        self.LoanMonths = n
        monthly = mul(annual, C12)
        b = div(Q(1), add(monthly, 1))
        if n == 0:
            v = Q(1)
        else:
            r = Q(1)
            x = b
            bits = abs(n)
            while bits:
                if bits & 1:
                    r = mul(r, x)
                bits >>= 1
                if bits:
                    x = mul(x, x)
            v = div(Q(1), r) if n < 0 else r
        v = store40(v)
        factor = div(sub(Q(1), v), monthly)
        self.Payment = div(principal, factor)
        rounded = round_to_cents(self.Payment)
        run.set("MaskEdit_Payment", money_text(rounded))
        return self.number_of_payments(run, limit_text)

    def calculate(self, fields, mode, limit_text, term_limit_text, given=None):
        run = Run(fields)
        run.watched = LOAN_WATCHED
        if given and not type_and_leave(run, LOAN_TAB, given):
            return run
        try:
            ok = self._calculate(run, mode, limit_text, term_limit_text)
        except Fault as f:
            run.box("Accrua", f.text + ".")
            return run
        if ok is None:
            return run
        if ok and self.rows[0]:
            run.enabled = True
        else:
            run.enabled = False
        return run

    def _calculate(self, run, mode, limit_text, term_limit_text):
        f = run.f
        p = parse_money(f["MaskEdit_Principle"])
        if p is None:
            run.box("Error", nv(f["MaskEdit_Principle"]))
            return None
        if p == 0:
            run.box("Error", "You must enter the PRINCIPAL BALANCE in order to continue!")
            return None
        run.set("MaskEdit_Principle", money_text(p))
        r = parse_money(f["MaskEdit_Interest"])
        if r is None:
            run.box("Error", nv(f["MaskEdit_Interest"]))
            return None
        if r == 0:
            run.box("Error", "You must enter the INTEREST RATE in order to continue!")
            return None
        if mode in ("payment", "schedule"):
            y = parse_whole(f["MaskEdit_Years"])
            if y is None:
                run.box("Error", ni(f["MaskEdit_Years"]))
                return None
            m = parse_whole(f["MaskEdit_Months"])
            if m is None:
                run.box("Error", ni(f["MaskEdit_Months"]))
                return None
            if y == 0 and m == 0:
                run.box("Error", "You must enter the NUMBER of YEARS and/or MONTHS in order to continue!")
                return None
        if mode in ("count", "schedule"):
            a = parse_money(f["MaskEdit_Payment"])
            if a is None:
                run.box("Error", nv(f["MaskEdit_Payment"]))
                return None
            if a == 0:
                run.box("Error", "You must enter the PAYMENT AMOUNT in order to continue!")
                return None
        if mode in ("payment", "schedule") and y * 12 + m > MAX_MONTHS:
            run.box("Error", term_limit_text)
            return False
        if mode == "count":
            return self.number_of_payments(run, limit_text)
        if mode == "payment":
            return self.payment_amount(run, limit_text)
        p = parse_money(f["MaskEdit_Principle"])
        a = parse_money(f["MaskEdit_Payment"])
        r = parse_money(f["MaskEdit_Interest"])
        n = i32(i32(parse_whole(f["MaskEdit_Years"]) * 12) + parse_whole(f["MaskEdit_Months"]))
        monthly = mul(mul(r, C01), C12)
        self.build(run, n, monthly, a, p)
        return True


def store40(v):
    """The 40-bit significand store of the payment calculation."""
    if v == 0:
        return v
    sign = -1 if v < 0 else 1
    a = abs(v)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Q(2) ** e > a:
        e -= 1
    if Q(2) ** (e + 1) <= a:
        e += 1
    scaled = a / Q(2) ** (e - 39)          # 40 bits before the point
    m = scaled.numerator // scaled.denominator
    frac = scaled - m
    if frac >= Q(1, 2):                    # first cut bit set
        m += 1
    r = m * Q(2) ** (e - 39)
    if r < Q(2) ** -128:
        return Q(0)
    if r >= Q(2) ** 127:
        raise Fault(OVERFLOW)
    return sign * r


# ---------------------------------------------------------------- savings

def periods_per_year(index):
    return {0: 1, 1: 2, 2: 4, 3: 12}.get(index, 1)


SAVINGS_ENDINGS = {0: "0!", 1: "0 or 6!", 2: "0, 3, 6 or 9!", 3: "a number >= 0 and <= 11!"}
SAVINGS_ACCEPT = {0: ("0",), 1: ("0", "6"), 2: ("0", "3", "6", "9")}


def savings(fields, index, years_limit_text, given=None):
    run = Run(fields)
    run.watched = {"MaskEdit_SaveAmount"}
    f = run.f
    rows = ([], [])
    if given and not type_and_leave(run, SAVINGS_TAB, given):
        return run, rows
    d = parse_money(f["MaskEdit_SaveAmount"])
    if d is None:
        run.box("Error", nv(f["MaskEdit_SaveAmount"]))
        return run, rows
    if d == 0:
        run.box("Error", "You must enter the AMOUNT DEPOSITED in order to continue!")
        return run, rows
    run.set("MaskEdit_SaveAmount", money_text(d))
    r = parse_money(f["MaskEdit_SaveInterest"])
    if r is None:
        run.box("Error", nv(f["MaskEdit_SaveInterest"]))
        return run, rows
    if r == 0:
        run.box("Error", "You must enter the INTEREST RATE in order to continue!")
        return run, rows
    y = parse_whole(f["MaskEdit_SaveYears"])
    if y is None:
        run.box("Error", ni(f["MaskEdit_SaveYears"]))
        return run, rows
    m = parse_whole(f["MaskEdit_SaveMonths"])
    if m is None:
        run.box("Error", ni(f["MaskEdit_SaveMonths"]))
        return run, rows
    if y == 0 and m == 0:
        run.box("Error", "You must enter the NUMBER of YEARS and/or MONTHS in order to continue!")
        return run, rows
    if abs(y) > 1000:
        run.box("Error", years_limit_text)
        return run, rows
    ppy = periods_per_year(index)
    ok = (m in range(0, 12)) if index == 3 else (f["MaskEdit_SaveMonths"] in SAVINGS_ACCEPT[index])
    if not ok:
        run.box("Information", "When calculating the interest earned on a loan compounded " + str(ppy)
                + " times per year,\nthe number of months must be " + SAVINGS_ENDINGS[index])
        run.set("MaskEdit_SaveMonths", "0")
        return run, rows
    d = parse_money(f["MaskEdit_SaveAmount"])     # the deposit as rewritten above
    try:
        exact = add(Q(y * ppy), mul(mul(Q(m), C12), Q(ppy)))
        fl = math.floor(exact)
        rem = exact - fl
        count = fl + (1 if rem > Q(1, 2) or (rem == Q(1, 2) and fl % 2) else 0)
        rate = div(mul(r, C01), Q(ppy))
        bal = d
        total = Q(0)
        bal_rows, int_rows = [], []
        for _ in range(max(count, 0)):
            it = round_to_cents(mul(bal, rate))
            bal = add(bal, it)
            bal_rows.append(money_text(bal))
            total = add(total, it)
            int_rows.append(money_text(it))
        rows = (bal_rows, int_rows)
        run.set("MaskEdit_SaveIntAccrued", money_text(total))
        run.set("MaskEdit_SaveEndBalance", money_text(bal))
        run.enabled = True
    except Fault as flt:
        run.box("Accrua", flt.text + ".")
    return run, rows


# ---------------------------------------------------------------- daily

def daily(fields, given=None):
    run = Run(fields)
    f = run.f
    if given and not type_and_leave(run, DAILY_TAB, given):
        return run
    n = parse_whole(f["MaskEdit_Days"])
    if n is None:
        run.box("Error", ni(f["MaskEdit_Days"]))
        return run
    if n <= 0:
        run.box("Error", "You must enter a valid number of days in order to continue!")
        run.set("MaskEdit_Days", "1")
        return run
    p = parse_money(f["MaskEdit_DayPrinciple"])
    if p is None:
        run.box("Error", nv(f["MaskEdit_DayPrinciple"]))
        return run
    if p == 0:
        run.box("Error", "You must enter the PRINCIPAL BALANCE in order to continue!")
        return run
    run.set("MaskEdit_DayPrinciple", money_text(p))
    r = parse_money(f["MaskEdit_DayInterest"])
    if r is None:
        run.box("Error", nv(f["MaskEdit_DayInterest"]))
        return run
    if r == 0:
        run.box("Error", "You must enter the INTEREST RATE in order to continue!")
        return run
    y = parse_money(f["MaskEdit_DayPayment"])
    if y is None:
        run.box("Error", nv(f["MaskEdit_DayPayment"]))
        return run
    p = parse_money(f["MaskEdit_DayPrinciple"])   # the principal as rewritten above
    try:
        frac = mul(r, C01)
        yearly = mul(p, frac)
        d = mul(yearly, C365)
        i = mul(Q(n), d)
        ri = round_to_cents(i)
        pp = round_to_cents(sub(y, ri))
        rb = round_to_cents(sub(p, pp))
        unpaid = Q(0)
        if pp < 0:
            unpaid = round_to_cents(sub(i, y))
            rb = add(p, unpaid)
            pp = Q(0)
        run.set("MaskEdit_IntAccrued", money_text(unpaid))
        run.set("MaskEdit_DailyRate", general_number_text(d))
        run.set("MaskEdit_IntPerPeriod", money_text(i))
        run.set("MaskEdit_principlePayment", money_text(pp))
        run.set("MaskEdit_RemainingBalance", money_text(rb))
        run.enabled = True
    except Fault as flt:
        run.box("Accrua", flt.text + ".")
    return run


# ---------------------------------------------------------------- what if

class Plan:
    """A what-if plan: the rows (month, payment, extra, principal, interest,
    balance, all exact values) and its sums."""

    def __init__(self):
        self.rows = []
        self.paid = self.extra = self.principal = self.interest = Q(0)

    @property
    def payments(self):
        """The rows in which something is paid."""
        return sum(1 for _, a, e, _, _, _ in self.rows if add(a, e) != 0)

    @property
    def balance(self):
        return self.rows[-1][5] if self.rows else Q(0)

    def row_texts(self):
        """Each row as the row stores write it: the month, then the five
        amounts as general number texts."""
        return [[str(k)] + [general_number_text(v) for v in row] for k, *row in self.rows]


def whatif_plan(count, i, payment, principal, extra=None, extra_from=1, extra_to=None, lumps=()):
    """The plan of paying more on a loan whose schedule was built with these
    arguments: `extra` (cents) in every month from extra_from to extra_to
    (None: to the end), and the lumps, (month, cents) in the order given.

    Month by month, each step one extended operation rounded to nearest: the
    month's interest; the payment cut to what is owed (and kept so); the
    month's extras added up, the recurring one first, then the lumps of the
    month in their order, and cut so that payment and extras together pay no
    more than is owed; the principal part is payment plus extras less the
    interest. The plan ends after the first month that leaves nothing owed,
    else after the schedule's count of months."""
    plan = Plan()
    a = round_to_cents(payment)
    balance = round_to_cents(principal)
    for k in range(1, max(count, 0) + 1):
        ri = round_to_cents(mul(balance, i))
        if a > add(ri, balance):
            a = add(balance, ri)
        e = Q(0)
        if extra is not None and extra_from <= k and (extra_to is None or k <= extra_to):
            e = add(e, extra)
        for month, amount in lumps:
            if month == k:
                e = add(e, amount)
        if add(a, e) > add(balance, ri):
            e = sub(add(balance, ri), a)
        rp = round_to_cents(sub(add(a, e), ri))
        balance = round_to_cents(sub(balance, rp))
        plan.rows.append((k, a, e, rp, ri, balance))
        plan.paid = add(plan.paid, add(a, e))
        plan.extra = add(plan.extra, e)
        plan.principal = add(plan.principal, rp)
        plan.interest = add(plan.interest, ri)
        if balance == 0:
            break
    return plan


def baseline_payments(loan):
    """The loan's rows in which something is paid."""
    return sum(1 for t in loan.rows[0] if parse_money(t) != 0)


def whatif_answers(loan, plan):
    """The answers, as texts: the plan's sums, its payments, what it saves
    against the loan's schedule, and its last balance."""
    return {
        "Plan Total Paid": money_text(plan.paid),
        "Plan Total Extra": money_text(plan.extra),
        "Plan Total Interest": money_text(plan.interest),
        "Plan Number of Payments": str(plan.payments),
        "Interest Saved": money_text(sub(loan.totals[2], plan.interest)),
        "Payments Saved": str(baseline_payments(loan) - plan.payments),
        "Plan Last Balance": money_text(plan.balance),
    }


def whatif(loan, extra=None, extra_from=1, extra_to=None, lumps=()):
    """The plan of the schedule the loan last built."""
    count, i, payment, principal = loan.schedule
    return whatif_plan(count, i, payment, principal, extra, extra_from, extra_to, lumps)


def lump_month(origin, count, date):
    """The month a lump dated `date` (y, m, d) goes into: the first of the
    count months whose payment date is on or after it, so a date on or
    before the first payment gives month 1; None when the date is after the
    last month's payment date."""
    for k, day in enumerate(payment_dates(origin, count), 1):
        if day >= date:
            return k
    return None
