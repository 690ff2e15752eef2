"""The chart of bench/run: for each input (its program, shape and size in
the label), the program's MB/s with one thread and with the default
threads beside its plain version's, as bars with their values on a
logarithmic scale (the programs are one to two orders of magnitude above
the plain versions), and cat's MB/s on the same input as a line across
the three: the ceiling, what reading the input alone costs. MB/s puts
inputs of 10 and 100 MB on one axis. Drawn with gnuplot into an SVG file;
the title names the machine, the date, the threads and the commit."""

import math
import subprocess
import sys

SCRIPT = """\
set terminal svg size 1200,640 dynamic font "sans,12" background "white"
set termoption noenhanced
set output "{svg}"
set title "{title}"
set datafile separator "\\t"
set style fill solid 0.9 border -1
set logscale y
set yrange [{low:g}:*]
set xrange [-0.6:{last}.6]
set ylabel "MB/s (logarithmic)"
set grid ytics
set xtics rotate by 30 right nomirror
set key outside bottom center horizontal
set format y "%.0f"
set errorbars small
plot "{data}" using ($0-0.27):2:(0.26) with boxes title "1 thread" linecolor rgb "#9ecae1", \\
     "" using ($0):3:(0.26) with boxes title "default threads" linecolor rgb "#1f77b4", \\
     "" using ($0+0.27):4:(0.26) with boxes title "plain version" linecolor rgb "#ff7f0e", \\
     "" using 0:5:(0.45):xtic(1) with xerrorbars pointtype -1 linewidth 3 \\
        linecolor rgb "#333333" title "cat (the ceiling)", \\
     "" using ($0-0.27):2:(sprintf("%.0f", $2)) with labels offset 0,0.6 font ",8" notitle, \\
     "" using ($0):3:(sprintf("%.0f", $3)) with labels offset 0,0.6 font ",8" notitle, \\
     "" using ($0+0.27):4:(sprintf("%.0f", $4)) with labels offset 0,0.6 font ",8" notitle
"""


def quoted(text):
    """text inside a gnuplot string in double quotes."""
    return text.replace("\\", "\\\\").replace('"', '\\"')


def draw(bars, svg, work, cpu, date, threads, commit):
    """bars: (label, MB/s with one thread, with the default threads, of the
    plain version, of cat) for each input; cpu, date, threads (the default
    number) and commit go into the title. Writes work.tsv and work.gp, then
    svg; says so in one line if gnuplot fails."""
    with open(work + ".tsv", "w") as f:
        for label, one, default, plain, floor in bars:
            f.write(f"{label}\t{one:.1f}\t{default:.1f}\t{plain:.1f}\t{floor:.1f}\n")
    title = (f"MB/s on the benchmark inputs (bench/run), {threads} threads by default\\n"
             f"{quoted(cpu)}, {date}, commit {quoted(commit)}")
    with open(work + ".gp", "w") as f:
        # The axis starts at the power of ten below the smallest bar.
        smallest = min([value for bar in bars for value in bar[1:] if value > 0] or [1])
        f.write(SCRIPT.format(svg=quoted(svg), data=quoted(work + ".tsv"), title=title,
                              last=len(bars) - 1, low=10 ** math.floor(math.log10(smallest))))
    done = subprocess.run(["gnuplot", work + ".gp"], capture_output=True, text=True)
    if done.returncode != 0:
        message = (done.stderr.strip().splitlines() or ["no message"])[-1]
        print(f"bench: gnuplot failed, no chart: {message}", file=sys.stderr)
