#!/usr/bin/python3
"""accrua-cli batch over many machines, on a Dask cluster.

usage: dask-batch.py (--scheduler ADDRESS | --local WORKERS) [--cli PATH]
                     [--lines N] [--in-flight K] [--format json|csv]
                     [--jobs N] [--command NAME] FILE|-

Splits the batch input (JSON Lines or CSV, told as accrua-cli batch tells
them) into partitions of about N lines (default 10000), each cut at the end
of a line, and of a CSV record for CSV (a quoted cell may hold line breaks);
each partition of a CSV input after the first gets the header record in
front. Every partition runs as `accrua-cli batch - [--format ...] [--jobs ...]
[--command ...]` on a worker of the cluster, at most K (default: twice the
workers' threads) at a time, and the results are written to standard output
in the input's order, each result's "line" (the first CSV column) renumbered
to the line of the whole input, and the CSV header written once: the bytes
one accrua-cli batch of the whole input writes. The status is what that batch
would end with: 0 when every line ended with results, 1 otherwise, 2 when the
batch refused its command line or input (its message on standard error).

--scheduler names a running dask-scheduler (tcp://host:8786); --local starts
a cluster of that many one-thread workers on this machine, for trying it.
accrua-cli must be installed on every worker (--cli: its path there, default
accrua-cli on the worker's PATH). Each worker runs it with ACCRUA_TODAY set
to this machine's today (or to ACCRUA_TODAY here), so that every partition
counts from the same date. docs/scaling.md says how to set up a cluster.
"""
import argparse
import collections
import datetime
import os
import re
import sys
import tempfile

try:
    import distributed
except ImportError:
    # Debian's python3-distributed belongs to /usr/bin/python3, which may
    # not be the python3 first on the PATH.
    if os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    sys.exit("dask-batch: Dask is missing (Debian: apt-get install python3-distributed)")


def is_blank(line):
    return line.strip(b" \t\r\n") == b""


def quotes_open(line, opened):
    """Whether a CSV record is still inside a quoted cell after `line`: every
    quote character turns it (a doubled quote turns it twice)."""
    return opened != (line.count(b'"') % 2 == 1)


class Partition:
    """Lines [first, first + count) of the input, with `prefix` (the CSV
    header record, for every partition of a CSV input but the first) in
    front of them."""

    def __init__(self, number, first, prefix, body):
        self.number, self.first, self.prefix, self.body = number, first, prefix, body
        self.skip = prefix.count(b"\n")

    def text(self):
        return self.prefix + b"".join(self.body)

    def whole_line(self, line):
        """The line of the whole input that line `line` of this partition is."""
        return line - self.skip - 1 + self.first


BOM = b"\xef\xbb\xbf"


def starts_object(line):
    # How accrua-cli batch tells JSON Lines from CSV by a line.
    return line.lstrip(b" \t\r").startswith(b"{")


def partitions(stream, lines):
    """The partitions of the input, in order; at least one (an empty input is
    one empty partition, so that the batch's answer to it is kept too)."""
    number, first, body = 0, 1, []
    kind, header, header_lines, opened, due = None, b"", None, False, False
    # A byte order mark at the start of the input belongs to no record; it
    # stays in front of the first partition.
    lead = b""
    for line in stream:
        if number == 0 and not body and not lead and line.startswith(BOM):
            lead, line = BOM, line[len(BOM):]
        if due and starts_object(line):
            # A partition of JSON Lines begins with an object, or its batch
            # would take it for CSV.
            yield Partition(number, first, b"" if number > 0 else lead, body)
            number, first, body, due = number + 1, first + len(body), [], False
        body.append(line)
        if kind is None:
            if is_blank(line):
                continue
            kind = "json" if starts_object(line) else "csv"
            header_lines = [] if kind == "csv" else None
        if header_lines is not None:
            # The header record, as written, until its quotes close; the first
            # partition holds it, and it stands in front of every later one.
            header_lines.append(line)
            opened = quotes_open(line, opened)
            if not opened:
                header, header_lines = b"".join(header_lines), None
            continue
        if kind == "json":
            due = len(body) >= lines
            continue
        opened = quotes_open(line, opened)
        if len(body) >= lines and not opened:
            yield Partition(number, first, header if number > 0 else lead, body)
            number, first, body = number + 1, first + len(body), []
    if body or number == 0:
        yield Partition(number, first, header if number > 0 else lead, body)


def lines_of(data):
    """The lines of `data`, each with its b"\\n" (a lone carriage return is
    no line end, as for accrua-cli)."""
    parts = data.split(b"\n")
    return [part + b"\n" for part in parts[:-1]] + ([parts[-1]] if parts[-1] else [])


JSON_LINE = re.compile(rb'\{"version":\d+,"line":(\d+)')


def renumber_json(partition, out):
    """The result lines with "line" counted in the whole input."""
    lines = lines_of(out)
    for k, result in enumerate(lines):
        m = JSON_LINE.match(result)
        if m is None:
            raise ValueError("a result without its line number: %r" % result[:80])
        lines[k] = b"%s%d%s" % (result[:m.start(1)], partition.whole_line(int(m.group(1))), result[m.end(1):])
    return b"".join(lines)


def split_header(out):
    end = out.find(b"\n") + 1
    return out[:end], out[end:]


def renumber_csv(partition, out, column):
    """The result rows (a quoted cell may hold line breaks) with their `line`
    cell counted in the whole input, the header left out."""
    _, rows = split_header(out)
    result, opened = [], False
    for physical in lines_of(rows):
        if not opened:
            cells = physical.split(b",", column + 1)
            if b'"' in b",".join(cells[:column + 1]) or not cells[column].isdigit():
                raise ValueError("a result row without its line number: %r" % physical[:80])
            cells[column] = b"%d" % partition.whole_line(int(cells[column]))
            physical = b",".join(cells)
        opened = quotes_open(physical, opened)
        result.append(physical)
    return b"".join(result)


def run_partition(cli, args, today, text):
    """On a worker: accrua-cli batch of one partition, its status and outputs."""
    import os
    import subprocess

    env = dict(os.environ, ACCRUA_TODAY=today)
    try:
        p = subprocess.run([cli, "batch"] + args + ["-"], input=text, capture_output=True, env=env)
    except OSError as e:
        return 127, b"", ("dask-batch: %s on %s: %s\n" % (cli, os.uname().nodename, e)).encode()
    return p.returncode, p.stdout, p.stderr


def run_batch(client, stream, out, err, cli="accrua-cli", args=(), lines=10000, in_flight=None, today=None):
    """The batch of the input `stream` over the cluster of `client`, its
    results written to `out` and its messages to `err` (binary files) as one
    accrua-cli batch would write them; returns its status."""
    args = list(args)
    csv_output = "--format" in args and args[args.index("--format") + 1] == "csv"
    today = today or os.environ.get("ACCRUA_TODAY") or datetime.date.today().strftime("%m/%d/%Y")
    in_flight = in_flight or max(2, 2 * sum(client.nthreads().values()))
    status, header, column = 0, None, None
    pending = collections.deque()

    def finish(partition, future):
        # Writes one partition's results; False when the batch refused it.
        nonlocal status, header, column
        code, results, messages = future.result()
        err.write(messages)
        if code not in (0, 1):
            out.write(results)
            status = 2
            return False
        status = max(status, code)
        if not csv_output:
            out.write(renumber_json(partition, results))
            return True
        head, _ = split_header(results)
        if header is None:
            header = head
            column = head.rstrip(b"\r\n").split(b",").index(b"line")
            out.write(header)
        elif head != header:
            raise ValueError("partition %d has another header: %r" % (partition.number, head[:80]))
        out.write(renumber_csv(partition, results, column))
        return True

    try:
        for partition in partitions(stream, lines):
            future = client.submit(run_partition, cli, args, today, partition.text(), pure=False, retries=2)
            pending.append((partition, future))
            while len(pending) >= in_flight:
                if not finish(*pending.popleft()):
                    return status
        while pending:
            if not finish(*pending.popleft()):
                return status
    finally:
        for _, future in pending:
            future.cancel()
        out.flush()
    return status


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    where = ap.add_mutually_exclusive_group(required=True)
    where.add_argument("--scheduler", help="the address of a running dask-scheduler")
    where.add_argument("--local", type=int, metavar="WORKERS", help="a cluster on this machine")
    ap.add_argument("--cli", default="accrua-cli", help="accrua-cli's path on the workers")
    ap.add_argument("--lines", type=int, default=10000, help="input lines a partition")
    ap.add_argument("--in-flight", type=int, help="partitions at once (default: twice the workers' threads)")
    ap.add_argument("--format", choices=("json", "csv"), default="json")
    ap.add_argument("--jobs", type=int, help="accrua-cli batch --jobs on each worker")
    ap.add_argument("--command", help="the command of lines that name none")
    ap.add_argument("file")
    a = ap.parse_args()
    try:
        stream = sys.stdin.buffer if a.file == "-" else open(a.file, "rb")
    except OSError as e:
        print("dask-batch: cannot read %s: %s" % (a.file, e.strerror), file=sys.stderr)
        return 2

    args = ["--format", a.format]
    if a.jobs is not None:
        args += ["--jobs", str(a.jobs)]
    if a.command is not None:
        args += ["--command", a.command]
    with tempfile.TemporaryDirectory() as scratch, stream:
        if a.local is not None:
            cluster = distributed.LocalCluster(n_workers=a.local, threads_per_worker=1, processes=True,
                                               host="127.0.0.1", dashboard_address=None, local_directory=scratch)
            client = distributed.Client(cluster)
        else:
            cluster, client = None, distributed.Client(a.scheduler)
        try:
            return run_batch(client, stream, sys.stdout.buffer, sys.stderr.buffer, a.cli, args, a.lines,
                             a.in_flight)
        finally:
            client.close()
            if cluster is not None:
                cluster.close()


if __name__ == "__main__":
    sys.exit(main())
