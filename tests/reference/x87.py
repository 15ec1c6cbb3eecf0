"""An independent model of the calculator's arithmetic and text forms.

Every value is an exact rational; every arithmetic step is rounded once to the
nearest value with a 64-bit significand (ties to even), as the x87 extended
type does. Nothing here shares code with the C++ program: it is built from the
program's documented rules so the two can be compared on random inputs.
"""
from fractions import Fraction as Q
import math
import re

EMAX = 16383          # largest binary exponent of a normal extended value
EMIN = -16382         # smallest
MAXV = (2**64 - 1) * Q(2) ** (EMAX - 63)


class Fault(Exception):
    def __init__(self, text):
        super().__init__(text)
        self.text = text


DIVZERO = "Floating point division by zero"
INVALID = "Invalid floating point operation"
OVERFLOW = "Floating point overflow"
INTOVER = "Integer overflow"


def rnd(q):
    """Nearest extended value of the rational q (ties to even)."""
    q = Q(q)
    if q == 0:
        return Q(0)
    sign = -1 if q < 0 else 1
    a = abs(q)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Q(2) ** e > a:
        e -= 1
    if Q(2) ** (e + 1) <= a:
        e += 1
    # a in [2^e, 2^(e+1))
    if e < EMIN:
        quantum_exp = EMIN - 63
    else:
        quantum_exp = e - 63
    scaled = a / Q(2) ** quantum_exp
    m = scaled.numerator // scaled.denominator
    rem = scaled - m
    if rem > Q(1, 2) or (rem == Q(1, 2) and m % 2 == 1):
        m += 1
    r = m * Q(2) ** quantum_exp
    if r > MAXV:
        raise Fault(OVERFLOW)
    return sign * r


def add(a, b): return rnd(a + b)
def sub(a, b): return rnd(a - b)
def mul(a, b): return rnd(a * b)


def div(a, b):
    if b == 0:
        raise Fault(INVALID if a == 0 else DIVZERO)
    return rnd(Q(a) / b)


def floor_(x):
    return Q(math.floor(x))


def trunc_(x):
    return Q(math.trunc(x))


C01 = rnd(Q(1, 100))
C12 = rnd(Q(1, 12))
C365 = rnd(Q(1, 365))
H = rnd(Q(5, 10000))

INT32_MIN, INT32_MAX = -2**31, 2**31 - 1


def i32(n):
    if n < INT32_MIN or n > INT32_MAX:
        raise Fault(INTOVER)
    return n


# ---------------------------------------------------------------- parsing

_MONEY = re.compile(r"^ *([+-]?)(\d*)(?:\.(\d*))?(?:[eE]([+-]?)(\d*))? *$")


def parse_money(text):
    """The nearest extended value, or None for a conversion failure."""
    m = _MONEY.match(text)
    if not m:
        return None
    sign, ip, fp, esign, ed = m.groups()
    if ip == "" and fp is None:
        return None          # no digit and no point before the exponent
    digits = (ip or "") + (fp or "")
    exp = int(ed) if ed else 0
    if esign == "-":
        exp = -exp
    exp -= len(fp or "")
    if digits == "" or int(digits) == 0:
        return Q(0)
    if exp > 6000:
        return None
    value = Q(int(digits)) * (Q(10) ** exp)
    if value > MAXV * 2:
        return None
    try:
        v = rnd(value)
    except Fault:
        return None
    if abs(v) < Q(2) ** (EMIN - 63):
        return None      # underflow to zero counts as out of range
    return -v if sign == "-" else v


_WHOLE_DEC = re.compile(r"^ *([+-]?)(\d+)$")
_WHOLE_HEX = re.compile(r"^ *\$([0-9A-Fa-f]+)$")


def parse_whole(text):
    m = _WHOLE_DEC.match(text)
    if m:
        n = int(m.group(2))
        if m.group(1) == "-":
            n = -n
        if n < INT32_MIN or n > INT32_MAX:
            return None
        return n
    m = _WHOLE_HEX.match(text)
    if m:
        h = m.group(1)
        if len(h.lstrip("0")) > 8:
            return None
        n = int(h, 16)
        return n - 2**32 if n >= 2**31 else n
    return None


# ---------------------------------------------------------------- text forms

def round_to_cents(x):
    t = mul(x, 100)
    u = add(t, Q(1, 2))
    w = floor_(u)
    return mul(w, C01)


def sig_digits(a, n):
    """(digit string of n digits, E) with a ~ 0.d1d2... x 10^E, ties to even."""
    a = Q(a)
    assert a > 0
    e = len(str(a.numerator // a.denominator)) if a >= 1 else 0
    if a < 1:
        # find E <= 0 with 10^(E-1) <= a < 10^E
        e = 0
        while a < Q(10) ** (e - 1):
            e -= 1
    else:
        while Q(10) ** (e - 1) > a:
            e -= 1
        while a >= Q(10) ** e:
            e += 1
    scaled = a * Q(10) ** (n - e)
    m = scaled.numerator // scaled.denominator
    rem = scaled - m
    if rem > Q(1, 2) or (rem == Q(1, 2) and m % 2 == 1):
        m += 1
    if m == 10 ** n:
        m //= 10
        e += 1
    return str(m), e


def _group(s):
    out = []
    while len(s) > 3:
        out.insert(0, s[-3:])
        s = s[:-3]
    out.insert(0, s)
    return ",".join(out)


def currency_text(x):
    x = Q(x)
    if x == 0:
        return "$0.00"
    digits, e = sig_digits(abs(x), 18)
    neg = x < 0
    # the 18-digit value as an exact decimal, then two places, half up
    value18 = Q(int(digits)) * Q(10) ** (e - 18)
    if neg and value18 < Q(1, 1000):
        return "$0.00"
    cents_exact = value18 * 100
    cents = cents_exact.numerator // cents_exact.denominator
    if cents_exact - cents >= Q(1, 2):
        cents += 1
    ip, fp = divmod(cents, 100)
    body = "$" + _group(str(ip)) + "." + "%02d" % fp
    return "(" + body + ")" if neg else body


def strip_currency_text(t):
    t = t.replace(",", "")
    neg = False
    if t.startswith("("):
        t = t[1:-1]
        neg = True
    if t.startswith("$"):
        t = t[1:]
    return "-" + t if neg else t


def money_text(x):
    return strip_currency_text(currency_text(x))


def pad_two_decimals(t):
    p = t.find(".")
    if p < 0:
        return t + ".00"
    if len(t) - (p + 1) == 1:
        return t + "0"
    return t


def pad_two_decimals_zero(t):
    r = pad_two_decimals(t)
    if t.startswith("."):
        r = "0" + r
    return r


def general_number_text(x):
    x = Q(x)
    if x == 0:
        return "0"
    d18, e = sig_digits(abs(x), 18)
    # round the 18 digits to 15, a first dropped digit of 5 or more up
    m = int(d18[:15])
    if int(d18[15]) >= 5:
        m += 1
    if m == 10 ** 15:
        m = 10 ** 14
        e += 1
    d = str(m).rstrip("0")
    sign = "-" if x < 0 else ""
    if -3 <= e <= 15:
        if e <= 0:
            return sign + "0." + "0" * (-e) + d
        if len(d) <= e:
            return sign + d + "0" * (e - len(d))
        return sign + d[:e] + "." + d[e:]
    body = d[0] + ("." + d[1:] if len(d) > 1 else "")
    p = e - 1
    return sign + body + "E" + ("-" if p < 0 else "") + str(abs(p))


def int_text(n):
    return str(n)


# ---------------------------------------------------------------- dates

def is_leap(y):
    return (y % 4 == 0 and y % 100 != 0) or y % 400 == 0


def days_in_month(y, m):
    return [31, 29 if is_leap(y) else 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][m - 1]


def format_date(y, m, d):
    return "%02d/%02d/%04d" % (m, d, y)


def day_number(y, m, d):
    import datetime
    return datetime.date(y, m, d).toordinal()


def parse_date(text, today):
    """(y, m, d) or None. today is (y, m, d)."""
    i = 0
    n = len(text)

    def blanks():
        nonlocal i
        while i < n and text[i] == " ":
            i += 1

    def number():
        nonlocal i
        blanks()
        j = i
        while i < n and text[i].isdigit() and text[i] in "0123456789":
            i += 1
        if i == j:
            return None
        return int(text[j:i])

    def sep():
        nonlocal i
        blanks()
        if i < n and text[i] == "/":
            i += 1
            return True
        return False

    mo = number()
    if mo is None or not sep():
        return None
    da = number()
    if da is None:
        return None
    save = i
    if sep():
        yr = number()
        if yr is None:
            return None
        if yr <= 99:
            yr += today[0] // 100 * 100
        save = i
        if sep():
            save = i
        i = save
    else:
        i = save
        yr = today[0]
    blanks()
    if i != n:
        return None
    if not (1 <= yr <= 9999 and 1 <= mo <= 12 and 1 <= da <= days_in_month(yr, mo)):
        return None
    return (yr, mo, da)
