"""The chart of bench/run: for each input, the program's MB/s beside its
plain version's and the floor's (cat), as clustered bars on a logarithmic
scale (the floor is two orders of magnitude above the plain versions).
Drawn with gnuplot into an SVG file."""

import subprocess
import sys

SCRIPT = """\
set terminal svg size 1100,560 dynamic font "sans,12" background "white"
set output "{svg}"
set title "Throughput on the benchmark inputs (bench/run)"
set datafile separator "\\t"
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.9 border -1
set boxwidth 0.9
set logscale y
set yrange [1:*]
set ylabel "MB/s (logarithmic)"
set grid ytics
set xtics rotate by 30 right nomirror
set key outside top center horizontal
set format y "%.0f"
plot "{data}" using 2:xtic(1) title "program" linecolor rgb "#1f77b4", \\
     "" using 3 title "plain version" linecolor rgb "#ff7f0e", \\
     "" using 4 title "floor (cat)" linecolor rgb "#999999"
"""


def draw(bars, svg, work):
    """bars: (label, program MB/s, plain MB/s, floor MB/s) for each input.
    Writes work.tsv and work.gp, then svg; says so in one line if gnuplot
    fails."""
    with open(work + ".tsv", "w") as f:
        for label, program, plain, floor in bars:
            f.write(f"{label}\t{program:.1f}\t{plain:.1f}\t{floor:.1f}\n")
    with open(work + ".gp", "w") as f:
        f.write(SCRIPT.format(svg=svg, data=work + ".tsv"))
    done = subprocess.run(["gnuplot", work + ".gp"], capture_output=True, text=True)
    if done.returncode != 0:
        message = (done.stderr.strip().splitlines() or ["no message"])[-1]
        print(f"bench: gnuplot failed, no chart: {message}", file=sys.stderr)
