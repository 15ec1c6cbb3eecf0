"""The what-if plans the core's tests check (tests/loan/extra_payments_test.cpp),
every expected figure computed by the independent model (model.py) from the
loan's field texts and the extras as typed.

usage: extra_payment_cases.py [--check] FILE

Writes FILE, or with --check fails when FILE is not what the model makes now
(ctest extra_payment_cases_fresh), so the committed figures cannot drift
from the model nor be edited by hand.
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import model  # noqa: E402
from x87 import parse_date, parse_money, round_to_cents, format_date  # noqa: E402
from reports import payment_dates  # noqa: E402

TODAY = (2024, 3, 5)

LOAN_30_YEARS = dict(mode="payment", principal="100000", rate="6", years="30")
LOAN_5_YEARS = dict(mode="payment", principal="10000", rate="5", years="5")      # 188.71, 61 payments
LOAN_1_YEAR = dict(mode="payment", principal="1000", rate="12", years="1")       # 88.85, 12 payments
PAYMENT_2000 = dict(mode="count", principal="1000", rate="12", payment="2000")   # 2 rows, the second all zeros
# Paid off in its first month, then lent out again by its payment.
NEGATIVE = dict(mode="schedule", principal="-2500.55", rate="7.25", payment="-80.1", years="3", months="1")
GROWING = dict(mode="schedule", principal="1000", rate="12", payment="5", years="1")

# name, the loan (mode and field texts), the extras as typed: extra with
# extra_from / extra_to, lumps as "AMOUNT@MONTH" or "AMOUNT@mm/dd/yyyy", and
# the loan's date.
CASES = [
    dict(name="an extra 100 every month on the 30-year loan", loan=LOAN_30_YEARS, extra="100",
         date="01/15/2024"),
    dict(name="a lump of 10000 in month 60 of the 30-year loan", loan=LOAN_30_YEARS, lumps=["10000@60"]),
    dict(name="an extra for months 13 to 24", loan=LOAN_5_YEARS, extra="250", extra_from=13, extra_to=24),
    dict(name="an extra from a month past the last", loan=LOAN_5_YEARS, extra="50", extra_from=70),
    dict(name="an extra to a month past the last", loan=LOAN_5_YEARS, extra="20.004", extra_from=50,
         extra_to=400),
    dict(name="a lump that pays the loan off at once", loan=LOAN_1_YEAR, lumps=["921.15@1"]),
    dict(name="a lump larger than the balance", loan=LOAN_1_YEAR, lumps=["5000@3"]),
    dict(name="two lumps in one month after the recurring extra", loan=LOAN_1_YEAR, extra="10",
         lumps=["30@4", "20.005@4", "15@7"]),
    dict(name="lumps by date, the loan made on a 31st", loan=LOAN_5_YEARS, date="01/31/2023",
         lumps=["500@02/28/2023", "400@01/01/2020", "300@03/01/2023", "200@04/30/2023", "100@05/01/2023",
                "50@02/29/2028"]),
    dict(name="a lump on the last payment's date", loan=LOAN_5_YEARS, date="01/31/2023",
         lumps=["100@02/28/2028"]),
    dict(name="a lump dated after the last payment", loan=LOAN_5_YEARS, date="01/31/2023",
         lumps=["100@6", "100@03/01/2028"]),
    dict(name="a lump in a month after the last", loan=LOAN_5_YEARS, lumps=["100@61", "100@62"]),
    dict(name="an extra on the 2000 payment that pays 1000 off at once", loan=PAYMENT_2000, extra="50"),
    dict(name="a lump after the payoff is neither paid nor counted", loan=PAYMENT_2000, lumps=["100@2"]),
    dict(name="an extra below the interest of a growing balance", loan=GROWING, extra="3"),
    dict(name="a lump on a growing balance, which grows again", loan=GROWING, lumps=["1000@6"]),
    dict(name="a negative rate with an extra", loan=dict(mode="schedule", principal="1000", rate="-3",
                                                         payment="50", years="2"), extra="10"),
    dict(name="a negative loan: the extra is cut to 0", loan=NEGATIVE, extra="10"),
    dict(name="an extra that pays the 30-year loan off in its first month", loan=LOAN_30_YEARS, extra="1E6"),
    dict(name="no extras: the 30-year loan's own rows", loan=LOAN_30_YEARS, date="11/30/2023"),
    dict(name="no extras: the schedule that leaves 0.45", loan=dict(mode="schedule", principal="100000",
                                                                    rate="6", payment="599.55", years="30")),
    dict(name="no extras: paid off in the third of five months", loan=dict(mode="schedule", principal="1000",
                                                                           rate="12", payment="500",
                                                                           months="5")),
    dict(name="no extras: the 2000 payment", loan=PAYMENT_2000),
    dict(name="no extras: a negative loan, owed nothing after its first month", loan=NEGATIVE),
]

FIELDS = {"principal": "MaskEdit_Principle", "rate": "MaskEdit_Interest", "payment": "MaskEdit_Payment",
          "years": "MaskEdit_Years", "months": "MaskEdit_Months"}


def expect(case):
    loan = model.Loan()
    fields = dict(model.LOAN_INITIAL)
    for key, field in FIELDS.items():
        if key in case["loan"]:
            fields[field] = case["loan"][key]
    run = loan.calculate(fields, case["loan"]["mode"], "", "")
    assert run.enabled and not run.msgs, (case["name"], run.msgs)
    count = loan.schedule[0]
    origin = parse_date(case["date"], TODAY) if "date" in case else None

    lumps = []
    refused = None
    for n, text in enumerate(case.get("lumps", [])):
        amount, where = text.split("@")
        if "/" in where:
            month = model.lump_month(origin, count, parse_date(where, TODAY))
        else:
            month = int(where)
            if month > count:
                month = None
        if month is None:
            refused = {"lump": n, "last_month": count,
                       "last_date": format_date(*payment_dates(origin, count)[-1]) if origin else None}
            break
        lumps.append((month, round_to_cents(parse_money(amount))))

    out = {"name": case["name"]}
    out.update({k: v for k, v in case.items() if k != "name"})
    result = {"baseline_months": count, "baseline_payments": model.baseline_payments(loan),
              "baseline_interest": model.money_text(loan.totals[2])}
    if refused:
        result["refused"] = refused
        out["expect"] = result
        return out
    result["lump_months"] = [m for m, _ in lumps]
    extra = round_to_cents(parse_money(case["extra"])) if "extra" in case else None
    plan = model.whatif(loan, extra, case.get("extra_from", 1), case.get("extra_to"), lumps)
    answers = list(model.whatif_answers(loan, plan).items())
    if origin:
        answers.append(("Plan Last Payment Date", format_date(*payment_dates(origin, len(plan.rows))[-1])))
    result["answers"] = [list(a) for a in answers]
    result["rows"] = plan.row_texts()
    if "extra" not in case and not lumps:
        # The plan of the loan as it stands is its schedule up to the payoff.
        base = list(zip(*loan.rows))
        assert [r[1:2] + r[3:] for r in result["rows"]] == [list(r) for r in base[:len(plan.rows)]], case["name"]
    out["expect"] = result
    return out


def dump(cases):
    """One case a block, one row a line, so a change shows as the rows it
    touches."""
    lines = ["["]
    for n, case in enumerate(cases):
        rows = case["expect"].pop("rows", None)
        head = json.dumps(case, ensure_ascii=False)
        if rows is None:
            lines.append(" " + head + ("," if n + 1 < len(cases) else ""))
            continue
        lines.append(" " + head[:-2] + ', "rows": [')
        lines.extend("  " + json.dumps(r) + ("," if k + 1 < len(rows) else "") for k, r in enumerate(rows))
        lines.append(" ]}}" + ("," if n + 1 < len(cases) else ""))
    lines.append("]")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--check", action="store_true")
    parser.add_argument("file")
    args = parser.parse_args()
    text = dump([expect(c) for c in CASES])
    if args.check:
        with open(args.file, encoding="utf-8") as f:
            if f.read() != text:
                sys.exit(args.file + " is not what the model makes: run tests/reference/extra_payment_cases.py "
                         + args.file)
        return
    with open(args.file, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
