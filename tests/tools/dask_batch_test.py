"""tools/dask-batch.py on a Dask cluster of this machine (a LocalCluster on
the loopback, worker processes as on real machines): a batch split into
partitions and run by the workers gives the bytes, messages and status of one
accrua-cli batch of the whole input.

usage: dask_batch_test.py ACCRUA_CLI
"""
import importlib.util
import io
import os
import subprocess
import sys
import tempfile

try:
    import distributed
except ImportError:
    # Debian's python3-distributed belongs to /usr/bin/python3.
    if os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    sys.exit("dask_batch_test: Dask is missing (python3-distributed, scripts/install-deps.sh)")

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RUNNER = os.path.join(ROOT, "tools", "dask-batch.py")
# Not today, and not in the workers' environment: the runner hands it on.
TODAY = "02/29/2024"

sys.dont_write_bytecode = True  # nothing left in the source tree
spec = importlib.util.spec_from_file_location("dask_batch", RUNNER)
dask_batch = importlib.util.module_from_spec(spec)
spec.loader.exec_module(dask_batch)


def big_input(n):
    """n JSON lines of every kind: loans of 1 to 10 years, savings, daily
    interest dated from today, blank lines, lines that are not objects and
    lines with an unknown option."""
    lines = []
    for i in range(n):
        k = i % 50
        if k == 7:
            lines.append("\n")
        elif k == 13:
            lines.append("not an object %d\n" % i)
        elif k == 21:
            lines.append('{"command":"savings","deposit":"%d","rate":"%d.5","years":"%d"}\n' % (100 + i, i % 7, i % 9))
        elif k == 33:
            lines.append('{"command":"daily","principal":"%d","rate":"4","days":"%d"}\n' % (5000 + i, i % 90))
        elif k == 41:
            lines.append('{"command":"loan","principal":"1000","rate":"5","yaers":"%d"}\n' % (i % 5))
        else:
            lines.append('{"command":"loan","principal":"%d","rate":"%d.%02d","years":"%d"}\n' %
                         (1000 + (i * 7919) % 480000, 2 + i % 9, (i * 37) % 100, 1 + i % 10))
    return "".join(lines).encode()


# Small inputs where a partition's edge can fall anywhere: CSV records and a
# header with quoted line breaks (and a lone carriage return), blank lines
# before and between, a byte order mark, rows of the wrong length, a quote
# left open; JSON Lines with lines that are not objects at a partition's
# start, spaces or a carriage return before an object, a byte order mark
# inside, no line break at the end; ids; nothing at all.
SMALL = {
    "csv": b'\xef\xbb\xbfcommand,principal,rate,years\nloan,100000,6,30\n\nloan,"1000\n00",6,30\nloan,1000,6\n'
           b'loan,100000,6,500\nloan,5,"6\n\n",5\r\nloan,"5\r000",6,5\nloan,100000,6,5\n',
    "csv header of two lines": b'command,principal,rate,"ye\nars"\nloan,100000,6,30\nloan,"1000\n00",6,30\n',
    "csv after blank lines": b"\n \n\tcommand,principal,rate,years\nloan,1000,6,1\nloan,2000,6,2\n\nloan,3000,6,3",
    "csv quote left open": b'command,principal,rate,years\nloan,1000,6,1\nloan,"2000,6,2\nloan,3000,6,3\n',
    "csv header only": b"command,principal,rate,years\n",
    "json": b'{"command":"loan","principal":"100000","rate":"6","years":"30"}\n\n'
            b'not json\n\n  x\n{"command":"loan","bad\\nname":"1"}\n\n\n'
            b'  {"command":"savings","deposit":"1000","rate":"5","years":"3"}\n'
            b'{"command":"daily","principal":"1000","rate":"5","days":"30"}\n{',
    "csv with ids": b'id;command;principal;rate;years\r\nA1;loan;100000;6;30\r\n"x\n;y";loan;1000;6;1\r\n\r\n'
                    b'"";loan;2000;5;2\r\n',
    "json with ids, returns and marks": b'\xef\xbb\xbf\n{"id":{"a":[1,"\\n"]},"command":"loan","principal":"1000",'
                                        b'"rate":"6","years":"1"}\n\r{"command":"loan","principal":"9","rate":"6",'
                                        b'"years":"1","id":7}\n\xef\xbb\xbf{"command":"loan"}\n{"id":null}\n',
    "mark and a blank line": b"\xef\xbb\xbf\ncommand,principal,rate,years\nloan,1000,6,1\nloan,2000,6,2\n",
    "blank lines": b"\n\n\n",
    "empty": b"",
}


def one_batch(cli, text, args):
    p = subprocess.run([cli, "batch"] + args + ["-"], input=text, capture_output=True,
                       env=dict(os.environ, ACCRUA_TODAY=TODAY))
    return p.stdout, p.stderr, p.returncode


def first_difference(a, b):
    for k, (x, y) in enumerate(zip(a.splitlines(), b.splitlines())):
        if x != y:
            return "line %d: one batch %r, the cluster %r" % (k + 1, x[:160], y[:160])
    return "lengths %d and %d" % (len(a), len(b))


def check(name, expected, got):
    if expected == got:
        return True
    for what, e, g in zip(("results", "messages", "status"), expected, got):
        if e != g:
            print("FAIL %s: the %s differ: %s" % (name, what, first_difference(e, g) if what != "status" else
                                                  "%d and %d" % (e, g)))
    return False


def main():
    cli = os.path.abspath(sys.argv[1])
    os.environ.pop("ACCRUA_TODAY", None)
    ok = True
    with tempfile.TemporaryDirectory() as tmp, \
            distributed.LocalCluster(n_workers=3, threads_per_worker=1, processes=True, host="127.0.0.1",
                                     dashboard_address=None, local_directory=tmp) as cluster, \
            distributed.Client(cluster) as client:
        # 100,000 lines through the runner's command line, pointed at the
        # cluster's scheduler as at a real one; partitions of a size that
        # does not divide the input, and the results in both formats.
        path = os.path.join(tmp, "input.jsonl")
        text = big_input(100000)
        with open(path, "wb") as f:
            f.write(text)
        for form in ("json", "csv"):
            args = ["--format", form, "--jobs", "2"]
            p = subprocess.run([sys.executable, RUNNER, "--scheduler", cluster.scheduler_address, "--cli", cli,
                                "--lines", "7919"] + args + [path], capture_output=True,
                               env=dict(os.environ, ACCRUA_TODAY=TODAY))
            expected = one_batch(cli, text, args)
            if form == "json" and expected[0].count(b',"status":0}\n') < 80000:
                ok = print("FAIL: one batch answered too few lines") or False
            ok &= check("100000 lines, --format %s" % form, expected, (p.stdout, p.stderr, p.returncode))

        # Every edge of a partition, in both formats.
        for name, text in SMALL.items():
            for form in ("json", "csv"):
                for lines in (1, 2, 3, 1000):
                    args = ["--format", form]
                    out, err = io.BytesIO(), io.BytesIO()
                    status = dask_batch.run_batch(client, io.BytesIO(text), out, err, cli, args, lines, today=TODAY)
                    ok &= check("%s, --format %s, %d lines a partition" % (name, form, lines),
                                one_batch(cli, text, args), (out.getvalue(), err.getvalue(), status))

        # A batch that refuses its command line: its message and status once.
        args = ["--command", "nosuch"]
        out, err = io.BytesIO(), io.BytesIO()
        status = dask_batch.run_batch(client, io.BytesIO(SMALL["json"]), out, err, cli, args, 2, today=TODAY)
        ok &= check("--command nosuch", one_batch(cli, SMALL["json"], args), (out.getvalue(), err.getvalue(), status))
    print("dask_batch_test: %s" % ("passed" if ok else "FAILED"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
