"""Inputs that leave the threads' fast path, and whether threads then cost.

Each input of the family is a typical input of bench_gen made unusual in
one way a user's input may be: instances in a form the cutting reads one
by one (a sign apart from its digits; a length with leading zeros) every
2nd, 101st or 10,000th instance or in runs; instances longer than a block;
many small FILE operands; a pipe that delivers a few bytes at a time; and
the tidy inputs with their answers read by another process (cat, md5sum)
or written to a file. Each is answered with one thread, with
--threads=2 and with the default, alternately, best of `runs`; the table
gives the two over one thread. The answers must be the same bytes.

Used by bench/run (the family's table in docs/benchmarks.md); run alone:
    bench/family.py BUILD_DIR [RUNS]     (BENCH_PROGRAMS: those programs only)
"""

import os
import shlex
import subprocess
import sys
import time

# How each program's instances are laid out in bench_gen's typical input:
# whether a count comes first, and how many lines an instance takes
# (None: lines of their own count, as prodsum's records).
COUNTED = {"arrangements", "splice", "aboveavg", "prodsum"}

# Megabytes of each input of the family.
MB = 16


def _lines(path):
    with open(path, "rb") as f:
        return f.read().split(b"\n")[:-1]


def _instances(program, lines):
    """The input as (head, instances), each instance a list of lines."""
    head = []
    if program in COUNTED:
        head, lines = lines[:1], lines[1:]
    if program == "prodsum":
        out, i = [], 0
        while i < len(lines):
            n = max(0, int(lines[i]))
            out.append(lines[i:i + 1 + n])
            i += 1 + n
        return head, out
    if program == "splice":
        return head, [lines[i:i + 2] for i in range(0, len(lines), 2)]
    return head, [[line] for line in lines]


def _join(head, instances, program, sep=b"\n"):
    if program in COUNTED:
        head = [str(len(instances)).encode()]
    return sep.join(head + [line for inst in instances for line in inst]) + b"\n"


def _odd(program, inst):
    """The instance in a form the cutting reads by itself, the same for the
    program: a sign apart from its digits, or a length with leading zeros."""
    first = inst[0]
    if program in ("barter", "cubesum"):
        words = first.split(b" ")
        n = int(words[0])
        words[0] = (b"- " if n < 0 else b"+ ") + str(abs(n)).encode()
        return [b" ".join(words)] + inst[1:]
    words = first.split(b" ")
    words[0] = words[0].rjust(12, b"0") if not words[0].startswith(b"-") else words[0]
    return [b" ".join(words)] + inst[1:]


def _long(program, inst):
    """The instance longer than a block: 200 KB of leading zeros or of
    blanks inside it."""
    first = inst[0]
    if program in ("barter", "cubesum"):
        words = first.split(b" ")
        sign = b"-" if words[0].startswith(b"-") else b""
        words[0] = sign + b"0" * 200000 + words[0].lstrip(b"-")
        return [b" ".join(words)] + inst[1:]
    words = first.split(b" ")
    return [words[0] + b" " * 200000 + b" ".join([b""] + words[1:])] + inst[1:]


ODD_FORMS = ("barter", "cubesum", "swapcount", "aboveavg", "prodsum")


ALL = ("barter", "cubesum", "arrangements", "splice", "swapcount", "aboveavg", "subseq",
       "prodsum")


def family(gen, data, programs=ALL, mb=MB):
    """The inputs: (program, name, path or list of paths, how it is fed,
    where the answers go)."""
    os.makedirs(data, exist_ok=True)
    inputs = []
    for program in programs:
        base = os.path.join(data, f"{program}-typical-{mb:g}MB.txt")
        if not os.path.exists(base):
            subprocess.check_call([gen, program, "typical", f"{mb:g}", base],
                                  stdout=subprocess.DEVNULL)
        head, insts = _instances(program, _lines(base))

        def made(name, make):
            path = os.path.join(data, f"{program}-{name}-{mb:g}MB.txt")
            if not os.path.exists(path):
                with open(path, "wb") as f:
                    f.write(make())
            return path

        if program in ODD_FORMS:
            for every in (2, 101, 10000):
                inputs.append((program, f"odd every {every}", made(
                    f"odd{every}", lambda e=every: _join(
                        head, [_odd(program, x) if i % e == 0 else x
                               for i, x in enumerate(insts)], program)), "file", "null"))
            inputs.append((program, "odd runs of 100", made(
                "oddruns", lambda: _join(
                    head, [_odd(program, x) if i % 5000 < 100 else x
                           for i, x in enumerate(insts)], program)), "file", "null"))
            inputs.append((program, "longer than a block", made(
                "long", lambda: _join(
                    head, [_long(program, x) if i % 5000 == 0 else x
                           for i, x in enumerate(insts)], program)), "file", "null"))
        inputs.append((program, "CR LF and tabs", made(
            "crlf", lambda: _join(head, insts, program, b" \t\r\n")
            if program != "splice" else _join(head, insts, program)), "file", "null"))
        # 2,000 FILE operands of 2 KB, cut anywhere, of the instances that
        # fill them.
        k, size = 0, 0
        while k < len(insts) and size < 2000 * 2048 - 64:
            size += sum(len(line) + 1 for line in insts[k])
            k += 1
        text = _join(head, insts[:k - 1], program)
        parts = []
        for i in range(2000):
            path = os.path.join(data, "files", f"{program}-{i:04d}")
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(text[i * 2048:(i + 1) * 2048])
            parts.append(path)
        inputs.append((program, "2,000 files of 2 KB", parts, "files", "null"))
        inputs.append((program, "a pipe, 16 bytes a write", base, "trickle", "null"))
        for sink in ("cat", "md5sum", "file"):
            inputs.append((program, f"typical, answers to {sink}", base, "file", sink))
    if "subseq" in programs:
        subseq_long = os.path.join(data, f"subseq-long-{mb:g}MB.txt")
        if not os.path.exists(subseq_long):
            subprocess.check_call([gen, "subseq", "long", f"{mb:g}", subseq_long],
                                  stdout=subprocess.DEVNULL)
        inputs.append(("subseq", "pairs of a megabyte", subseq_long, "file", "null"))
    return inputs


TRICKLE = ("import os, sys\n"
           "data = open(sys.argv[1], 'rb').read(4 << 20)\n"
           "for i in range(0, len(data), 16): os.write(1, data[i:i + 16])\n")


def command(binary, args, path, feed, sink, scratch):
    """The shell command that runs the program on the input."""
    run = shlex.join([binary] + args)
    if feed == "files":
        run += " " + " ".join(shlex.quote(p) for p in path)
    elif feed == "trickle":
        run = f"{shlex.quote(sys.executable)} -c {shlex.quote(TRICKLE)} {shlex.quote(path)} | {run}"
    else:
        run += " < " + shlex.quote(path)
    if sink == "null":
        return run + " > /dev/null"
    if sink == "file":
        return run + " > " + shlex.quote(scratch)
    return f"{run} | {sink} > /dev/null"


def best_of(commands, runs):
    """Each shell command's best wall time, run alternately."""
    best = [float("inf")] * len(commands)
    for _ in range(runs + 1):
        for i, c in enumerate(commands):
            t = time.perf_counter()
            subprocess.run(["sh", "-c", c], stderr=subprocess.DEVNULL)
            best[i] = min(best[i], time.perf_counter() - t)
    return best


def same_answers(binary, path, feed, scratch):
    """Whether --threads=2 and the default write what one thread writes."""
    outs = []
    for args in (["--threads=1"], ["--threads=2"], []):
        c = command(binary, args, path, "files" if feed == "files" else "file", "file", scratch)
        subprocess.run(["sh", "-c", c], stderr=subprocess.DEVNULL)
        with open(scratch, "rb") as f:
            outs.append(f.read())
    return outs[0] == outs[1] == outs[2]


def measure(build, data, runs=5, say=lambda *a: None, programs=ALL, mb=MB):
    """Rows of (program, input, one thread s, --threads=2 s, default s, same)."""
    gen = os.path.join(build, "bench", "bench_gen")
    scratch = os.path.join(data, "answers.out")
    rows = []
    for program, name, path, feed, sink in family(gen, data, programs, mb):
        binary = os.path.join(build, "bin", program)
        say(f"family: {program}, {name}")
        same = same_answers(binary, path, feed, scratch)
        times = best_of([command(binary, args, path, feed, sink, scratch)
                         for args in (["--threads=1"], ["--threads=2"], [])], runs)
        rows.append((program, name) + tuple(times) + (same,))
    return rows


def table(rows, emit, goal=None):
    emit("| program | input | 1 thread ms | --threads=2 ÷ 1 thread | default ÷ 1 thread "
         "| missed goals |")
    emit("|---|---|--:|--:|--:|---|")
    for program, name, one, two, default, same in rows:
        missed = [] if same else ["ANSWERS DIFFER"]
        if goal and two / one > goal:
            missed.append(f"--threads=2 over {goal:g}")
        if goal and default / one > goal:
            missed.append(f"default over {goal:g}")
        emit(f"| {program} | {name} | {one * 1e3:.1f} | {two / one:.2f} "
             f"| {default / one:.2f} | {'; '.join(missed)} |")


if __name__ == "__main__":
    if len(sys.argv) < 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        sys.exit(0 if len(sys.argv) > 1 else 2)
    build = os.path.abspath(sys.argv[1])
    chosen = os.environ.get("BENCH_PROGRAMS", "").replace(",", " ").split()
    rows = measure(build, os.path.join(build, "bench-data", "family"),
                   int(sys.argv[2]) if len(sys.argv) > 2 else 5,
                   say=lambda *a: print(*a, file=sys.stderr, flush=True),
                   programs=tuple(chosen) or ALL)
    table(rows, print, 1.05)
