"""The start-up row of bench/run: each program beside its plain version on
an empty input and on a tiny one (one instance), where the time is all
start-up and exit. hyperfine cannot start a command with its standard
input from a file here (1.15 has no --input, and a shell to redirect would
cost more than the programs), so a small timer starts each of the two
itself, alternately, standard input from the file and standard output to
/dev/null, and takes the median wall time of each; /usr/bin/time -f %R
counts the page faults of one run of each."""

import os
import statistics
import subprocess
import time

# The goal: each program at most this many times its plain version's
# wall time, on both inputs.
GOAL = 1.1

# One instance of each program's input. The counted programs' plain
# versions read their count without looking at the result, so their empty
# input is the count 0, an empty batch; the others' is an empty file.
TINY = {
    "barter": "4 3\n",
    "cubesum": "7\n",
    "arrangements": "1\nab\n",
    "splice": "1\na<b>c<d>e\nx...y\n",
    "swapcount": "3 3 2 1\n",
    "aboveavg": "1\n3 1 2 3\n",
    "subseq": "ab aabb\n",
    "prodsum": "1\n1\n1 2 3\n",
}
EMPTY = {"arrangements": "0\n", "splice": "0\n", "aboveavg": "0\n", "prodsum": "0\n"}


def inputs(program, directory):
    """The paths of the program's empty and tiny inputs, written once."""
    paths = {}
    for kind, text in (("empty", EMPTY.get(program, "")), ("tiny", TINY[program])):
        path = os.path.join(directory, f"startup-{program}-{kind}.txt")
        if not os.path.exists(path) or open(path).read() != text:
            with open(path, "w") as f:
                f.write(text)
        paths[kind] = path
    return paths


def wall_times(commands, path, runs, warmup=3):
    """The wall times of each command (a list of arguments), in seconds,
    started alternately runs times each after warmup runs of each."""
    times = [[] for _ in commands]
    null = os.open(os.devnull, os.O_WRONLY)
    source = os.open(path, os.O_RDONLY)
    try:
        for run in range(warmup + runs):
            for i, command in enumerate(commands):
                os.lseek(source, 0, os.SEEK_SET)
                actions = [(os.POSIX_SPAWN_DUP2, source, 0), (os.POSIX_SPAWN_DUP2, null, 1)]
                start = time.perf_counter()
                pid = os.posix_spawn(command[0], command, os.environ, file_actions=actions)
                os.waitpid(pid, 0)
                if run >= warmup:
                    times[i].append(time.perf_counter() - start)
    finally:
        os.close(source)
        os.close(null)
    return times


def page_faults(command, path):
    """The minor page faults of one run of the command (/usr/bin/time %R)."""
    with open(path, "rb") as stdin:
        done = subprocess.run(["/usr/bin/time", "-f", "%R"] + command, stdin=stdin,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return int(done.stderr.split()[-1])


def measure(program, binary, plain, directory, runs):
    """One row for each input: the medians, their ratio and the faults."""
    rows = []
    for kind, path in inputs(program, directory).items():
        mine, theirs = (statistics.median(t) for t in wall_times([[binary], [plain]], path, runs))
        rows.append({"program": program, "input": kind, "size": os.path.getsize(path),
                     "time": mine, "plain": theirs, "ratio": mine / theirs,
                     "faults": page_faults([binary], path), "plain faults": page_faults([plain], path)})
    return rows


def table(rows, runs, emit):
    emit("| program | input | bytes | ms | plain ms | ÷ plain | page faults | plain page faults "
         f"| missed goal (÷ plain at most {GOAL:g}) |")
    emit("|---|---|--:|--:|--:|--:|--:|--:|---|")
    for row in rows:
        missed = f"over {GOAL:g}" if row["ratio"] > GOAL else ""
        emit(f"| {row['program']} | {row['input']} | {row['size']} | {row['time'] * 1e3:.2f} "
             f"| {row['plain'] * 1e3:.2f} | {row['ratio']:.2f} | {row['faults']} "
             f"| {row['plain faults']} | {missed} |")
    emit()
    emit(f"ms: the median wall time of {runs} runs, the program's and its plain version's "
         "started alternately, from the start of the process to its end; the empty input of "
         "a program that begins with a count is the count 0. ÷ plain: the program's median "
         "over the plain version's. page faults: minor faults of one run (/usr/bin/time -f %R).")
    emit()
