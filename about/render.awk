# Renders the descriptions in about/ as --help, as a manual page or as the
# README's sections. about.cmake runs it when the build is configured,
# readme.sh to update and check the README. POSIX awk.
#
#   awk -f render.awk -v mode=help -v dir=DIR -v program=P -v max_threads=N
#       the C++ header that defines P's kHelp, from DIR/P and DIR/common
#   awk -f render.awk -v mode=man -v dir=DIR -v program=P -v max_threads=N \
#       -v project=NAME -v version=V TEMPLATE
#       TEMPLATE with its placeholders filled in: a line @FIELD@ with that
#       field of DIR/P or DIR/common (@INPUT@, @EXIT_STATUS@), and @SUMMARY@,
#       @PROJECT_NAME@ and @PROJECT_VERSION@ within a line; every field of
#       the descriptions must be on the page
#   awk -f render.awk -v mode=readme -v dir=DIR -v max_threads=N [-v programs="P..."]
#       Markdown: DIR/common, or with programs a section for each, then one
#       for each description they include
#
# A description is made of fields. A line "name: text" starts one; the
# indented lines after it continue it, and an empty line ends a paragraph.
# In a list field, a line "  - TERM" starts an item, and the paragraphs
# before the first item lead into the list. An example field is a caption,
# then indented lines kept as they are: commands ("$ ...") and what they
# write. "include: NAME" reads DIR/NAME there: a description that several
# programs share. Lines that begin with "#" are comments.
#
# In the text, `code` is shown as it is (in double quotes in --help and a
# manual page where it holds a blank or is punctuation alone), and *name*
# names a value (upper case in --help, .Ar in a manual page, italic in the
# README); {program} is the program's name, and @MAX_THREADS@ the most
# threads --threads takes: in --help the program prints it from its own
# constant. A "*" that is not a mark has no place in the text.

BEGIN {
  # The fields of a program's description and of the common one, in the
  # order they are shown, and how --help and the README label them.
  split("summary,input,output,example,limits,notes", program_fields, ",")
  split("files,options,threads,environment,messages,exit status", common_fields, ",")
  label["input"] = "Input:"
  label["output"] = "Output:"
  label["limits"] = "Limits:"
  label["options"] = "Options:"
  label["threads"] = "Threads:"
  label["environment"] = "Environment:"
  label["messages"] = "Messages:"
  label["exit status"] = "Exit status:"
  label["example"] = "Example:"
  # Where --help puts the terms and the text of each list's items.
  term_column["options"] = 6
  text_column["options"] = 23
  term_column["environment"] = 2
  text_column["environment"] = 25
  term_column["exit status"] = 2
  text_column["exit status"] = 5

  if (dir == "") fail("no dir given")
  if (max_threads !~ /^[0-9]+$/) fail("max_threads is not a number: '" max_threads "'")
  if (mode == "help" || mode == "man") {
    if (program == "") fail("no program given")
    read_description(program)
    read_description("common")
    if (mode == "help") {
      help()
      exit 0
    }
    # The template is the input of the rules below.
  } else if (mode == "readme") {
    if (programs == "") {
      read_description("common")
      readme_common()
    } else {
      readme_programs()
    }
    exit 0
  } else {
    fail("mode is help, man or readme, not '" mode "'")
  }
}

/^@[A-Z_]+@$/ {
  name = tolower(substr($0, 2, length($0) - 2))
  gsub(/_/, " ", name)
  if (!(name in count) || name == "summary") fail(FILENAME ":" FNR ": no field '" name "' for " $0)
  man_field(name)
  used[name] = 1
  next
}

{
  line = $0
  while (match(line, /@[A-Z_]+@/)) {
    key = substr(line, RSTART + 1, RLENGTH - 2)
    if (key == "PROJECT_NAME") {
      value = project
    } else if (key == "PROJECT_VERSION") {
      value = version
    } else if (key == "SUMMARY") {
      value = bare(text["summary", 1])
      used["summary"] = 1
    } else {
      fail(FILENAME ":" FNR ": unknown @" key "@")
    }
    line = substr(line, 1, RSTART - 1) value substr(line, RSTART + RLENGTH)
  }
  print line
}

END {
  if (failed) exit 1
  if (mode != "man") exit 0
  for (name in count) {
    if (!(name in used)) {
      key = toupper(name)
      gsub(/ /, "_", key)
      fail(FILENAME ": the field '" name "' is not on the page: add @" key "@")
    }
  }
}

function fail(message) {
  print "render.awk: " message > "/dev/stderr"
  failed = 1
  exit 1
}

# s with every `from` replaced by `to`, both taken as they are.
function replace(s, from, to,    out, at) {
  out = ""
  while ((at = index(s, from)) > 0) {
    out = out substr(s, 1, at - 1) to
    s = substr(s, at + length(from))
  }
  return out s
}

# ---- Reading ----------------------------------------------------------

# Reads DIR/NAME into the fields: count[f] blocks of field f, each
# kind[f, i] "p" (a paragraph in text[f, i]), "i" (a list item: term[f, i]
# and text[f, i]) or "x" (an example: its caption in text[f, i], its lines
# in lines[f, i]); origin[f, i] names the description it comes from.
function read_description(name,    path, line, status, field, open, rest, n) {
  path = dir "/" name
  field = ""
  open = 0
  while ((status = (getline line < path)) > 0) {
    if (line ~ /^#/) continue
    if (line ~ /^[a-z][a-z ]*:/) {
      field = line
      sub(/:.*/, "", field)
      rest = line
      sub(/^[a-z][a-z ]*: */, "", rest)
      open = 0
      if (field == "include") {
        read_description(rest)
        field = ""
      } else if (field == "example") {
        add(field, "x", name, rest)
      } else if (rest != "") {
        add(field, "p", name, rest)
        open = 1
      }
      continue
    }
    if (line ~ /^[ \t]*$/ && field != "example") {
      open = 0
      continue
    }
    if (field == "") fail(path ": text outside a field: " line)
    n = count[field]
    if (field == "example") {
      sub(/^  /, "", line)
      lines[field, n] = lines[field, n] line "\n"
    } else if (line ~ /^  - /) {
      add(field, "i", name, "")
      term[field, n + 1] = substr(line, 5)
      open = 1
    } else if (open) {
      sub(/^[ \t]+/, "", line)
      text[field, n] = text[field, n] (text[field, n] == "" ? "" : " ") line
    } else {
      sub(/^[ \t]+/, "", line)
      add(field, "p", name, line)
      open = 1
    }
  }
  if (status < 0) fail("cannot read " path)
  close(path)
  # An example ends with its last line that is not empty.
  for (n = 1; n <= count["example"]; n++) sub(/\n\n+$/, "\n", lines["example", n])
}

function add(field, k, from, value,    n) {
  n = ++count[field]
  kind[field, n] = k
  origin[field, n] = from
  text[field, n] = value
}

# Forgets every field read.
function clear() {
  split("", count)
  split("", kind)
  split("", text)
  split("", term)
  split("", lines)
  split("", origin)
}

# ---- Text -------------------------------------------------------------

# Splits s into pieces: piece_kind[j] "t" (text without blanks), "c"
# (`code`) or "v" (*value*), piece[j] its text, and joined[j] true where it
# follows the piece before without a blank. Returns how many.
function pieces(s,    n, i, c, end, buffer, blank) {
  s = replace(s, "{program}", program == "" ? "PROG" : program)
  s = replace(s, "@MAX_THREADS@", mode == "help" ? help_threads : max_threads)
  n = 0
  buffer = ""
  blank = 0
  for (i = 1; i <= length(s); i++) {
    c = substr(s, i, 1)
    if (c == "`" || c == "*") {
      end = index(substr(s, i + 1), c)
      if (end == 0) fail("no closing " c " in: " s)
      if (buffer != "") n = put(n, "t", buffer, blank)
      n = put(n, c == "`" ? "c" : "v", substr(s, i + 1, end - 1), blank && buffer == "")
      buffer = ""
      blank = 0
      i += end
    } else if (c == " ") {
      if (buffer != "") n = put(n, "t", buffer, blank)
      buffer = ""
      blank = 1
    } else {
      buffer = buffer c
    }
  }
  if (buffer != "") n = put(n, "t", buffer, blank)
  return n
}

function put(n, k, value, blank) {
  n++
  piece_kind[n] = k
  piece[n] = value
  joined[n] = !blank && n > 1
  return n
}

# Whether piece j of n, code, is shown in double quotes: where it holds a
# blank, or is only punctuation and not part of a shape with values.
function quoted(j, n,    alone) {
  if (piece_kind[j] != "c") return 0
  alone = !(joined[j] && piece_kind[j - 1] != "t")
  alone = alone && !(j < n && joined[j + 1] && piece_kind[j + 1] != "t")
  return piece[j] ~ / / || alone && piece[j] ~ /^[^A-Za-z0-9'"]+$/
}

# The text as --help shows it: values in upper case, code as it is or
# quoted.
function plain(s,    n, j, out, p) {
  n = pieces(s)
  out = ""
  for (j = 1; j <= n; j++) {
    if (j > 1 && !joined[j]) out = out " "
    p = piece[j]
    if (piece_kind[j] == "v") p = toupper(p)
    else if (quoted(j, n)) p = "\"" p "\""
    # Short code is not broken across lines: help() puts its blanks back.
    if (piece_kind[j] == "c" && length(p) <= 24) p = replace(p, " ", "\002")
    out = out p
  }
  return out
}

# The text without its marks, as a manual page's one-line description.
function bare(s,    n, j, out) {
  n = pieces(s)
  out = ""
  for (j = 1; j <= n; j++) out = out (j > 1 && !joined[j] ? " " : "") piece[j]
  return out
}

# The text in Markdown, as written.
function markdown(s,    n, j, out) {
  n = pieces(s)
  out = ""
  for (j = 1; j <= n; j++) {
    if (j > 1 && !joined[j]) out = out " "
    if (piece_kind[j] == "c") out = out "`" piece[j] "`"
    else if (piece_kind[j] == "v") out = out "*" piece[j] "*"
    else out = out piece[j]
  }
  return out
}

function capitalized(s) {
  return toupper(substr(s, 1, 1)) substr(s, 2)
}

function sentence(s) {
  return capitalized(s) "."
}

# s in lines of at most `width` columns: `first` then words on the first
# line, `indent` blanks then words on the others. For Markdown, no line
# begins with a word that would make it a list item or a heading.
function wrap(s, first, indent, width, markdown_safe,    n, words, i, out, line, pad, empty) {
  n = split(s, words, " ")
  pad = sprintf("%" indent "s", "")
  line = first
  empty = 1
  out = ""
  for (i = 1; i <= n; i++) {
    if (!empty && length(line) + 1 + length(words[i]) > width &&
        !(markdown_safe && words[i] ~ /^([-+*#>|]|[0-9]+[.)])$/)) {
      out = out line "\n"
      line = pad
      empty = 1
    }
    line = line (empty && (line == "" || line ~ / $/) ? "" : " ") words[i]
    empty = 0
  }
  return out line "\n"
}

function indented(s, pad,    out, n, all, j) {
  n = split(s, all, "\n")
  out = ""
  for (j = 1; j < n; j++) out = out (all[j] == "" ? "" : pad all[j]) "\n"
  return out
}

# ---- --help -----------------------------------------------------------

function help(    i, name, body, at) {
  # A mark as wide as the number, where the program writes it.
  help_threads = replace(sprintf("%" length(max_threads) "s", ""), " ", "\001")
  body = "Usage: " program " [OPTION]... [FILE]...\n"
  body = body sentence(plain(text["summary", 1])) "\n"
  for (i = 2; i <= 6; i++) {
    if (program_fields[i] != "example") body = body help_field(program_fields[i])
  }
  for (i = 1; i <= 6; i++) body = body help_field(common_fields[i])
  body = replace(body help_field("example"), "\002", " ")

  print "// What " program " --help prints: made from about/" program " and about/common"
  print "// by about/render.awk. Edit those, not this file."
  print "#pragma once"
  print ""
  print "#include \"cli/cli.h\""
  print ""
  print "// The text, in parts between which the most threads is written."
  print "inline constexpr const char* kHelpText[] = {"
  while ((at = index(body, help_threads)) > 0) {
    print c_string(substr(body, 1, at - 1)) ","
    body = substr(body, at + length(help_threads))
  }
  print c_string(body) ","
  print "    nullptr,"
  print "};"
  print ""
  print "inline constexpr cli::Help kHelp = {\"" program "\", kHelpText};"
}

# A field for --help, after an empty line: its label, then its paragraphs,
# list items and examples.
function help_field(name,    i, out, head, k) {
  if (!(name in count)) return ""
  out = ""
  head = label[name]
  for (i = 1; i <= count[name]; i++) {
    k = kind[name, i]
    if (k == "p" || k == "x") {
      out = out "\n" wrap(plain(text[name, i]), head == "" ? "" : head " ", 0, 79, 0)
      if (k == "x") out = out indented(lines[name, i], "  ")
    } else {
      if (i == 1) out = out "\n" (head == "" ? "" : head "\n")
      out = out help_item(name, i)
    }
    head = ""
  }
  return out
}

function help_item(name, i,    t, first, column) {
  t = sprintf("%" term_column[name] "s", "") plain(term[name, i])
  column = text_column[name]
  if (length(t) + 2 > column) first = t "\n" sprintf("%" column "s", "")
  else first = t sprintf("%" (column - length(t)) "s", "")
  return wrap(plain(text[name, i]), first, column, 79, 0)
}

# s as C++ string literals, a line each.
function c_string(s,    out, n, all, j, line) {
  s = replace(s, "\\", "\\\\")
  s = replace(s, "\"", "\\\"")
  n = split(s, all, "\n")
  out = ""
  for (j = 1; j <= n; j++) {
    line = all[j] (j < n ? "\\n" : "")
    if (line == "") continue
    out = out (out == "" ? "" : "\n") "    \"" line "\""
  }
  return out == "" ? "    \"\"" : out
}

# ---- Manual page ------------------------------------------------------

# A field in mdoc: paragraphs after .Pp, list items in a tagged list,
# examples as literal displays.
function man_field(name,    i, k, list) {
  list = 0
  for (i = 1; i <= count[name]; i++) {
    k = kind[name, i]
    if (k != "i" && list) {
      print ".El"
      list = 0
    }
    if (k == "i") {
      if (!list) print ".Bl -tag -width Ds"
      list = 1
      print ".It " man_term(term[name, i])
      man_text(text[name, i])
      continue
    }
    if (i > 1) print ".Pp"
    man_text(text[name, i])
    if (k == "x") {
      print ".Bd -literal -offset indent"
      man_literal(lines[name, i])
      print ".Ed"
    }
  }
  if (list) print ".El"
}

# Text in mdoc: each sentence begins a line, and a word with code or a
# value in it is a macro line of its own.
function man_text(s,    n, j, first, line, word) {
  n = pieces(s)
  line = ""
  for (j = 1; j <= n; j++) {
    first = j
    while (j < n && joined[j + 1]) j++
    if (first < j || piece_kind[j] != "t") {
      if (line != "") print line
      line = ""
      print man_macros(first, j, n)
      continue
    }
    word = man_escape_text(piece[j])
    if (line != "" && length(line) + 1 + length(word) > 72) {
      print line
      line = ""
    }
    line = line (line == "" ? "" : " ") word
    if (piece[j] ~ /[.?!]["')]*$/ && piece[j] !~ /\.\.\.$/) {
      print line
      line = ""
    }
  }
  if (line != "") print line
}

function man_escape_text(word) {
  word = replace(word, "\\", "\\e")
  if (word ~ /^[.']/) word = "\\&" word
  else if (word ~ /^-/) word = "\\" word
  return word
}

# Pieces first to last of n, which touch, as one macro line: code as .Li
# (in .Dq where --help quotes it), values as .Ar, other text as .No;
# punctuation around them as delimiters, and .Ns between macros that
# touch.
function man_macros(first, last, n,    j, out, c, rest, before, named, touching, name) {
  out = ""
  before = ""
  named = 0
  touching = 0
  for (j = first; j <= last; j++) {
    if (piece_kind[j] != "t") {
      name = piece_kind[j] == "v" ? "Ar" : quoted(j, n) ? "Dq Li" : "Li"
      out = man_macro(out, name, piece[j], before, named, touching)
      named = touching = 1
      before = ""
      continue
    }
    rest = piece[j]
    while (rest != "") {
      c = substr(rest, 1, 1)
      if (!named && index("([", c)) {
        before = before " " c
        rest = substr(rest, 2)
      } else if (named && index(".,:;)]?!", c)) {
        out = out " " c
        rest = substr(rest, 2)
        touching = 0
      } else {
        match(rest, /^[^.,:;()\[\]?!]+/)
        if (RLENGTH < 1) RLENGTH = 1
        out = man_macro(out, "No", substr(rest, 1, RLENGTH), before, named, touching)
        rest = substr(rest, RLENGTH + 1)
        named = touching = 1
        before = ""
      }
    }
  }
  return "." out
}

function man_macro(out, name, arg, before, named, touching) {
  arg = man_escape_arg(arg)
  # Quotes go inside the parenthesis before them.
  if (!named && name ~ /^Dq/ && before != "") return "Pf" before " " name " " arg
  if (!named) return name before " " arg
  return out (touching ? " Ns" : "") " " name " " arg
}

function man_escape_arg(s) {
  s = replace(s, "\\", "\\e")
  s = replace(s, "\"", "\\(dq")
  s = replace(s, "-", "\\-")
  if (s ~ /^[.,:;()\[\]?!|']/ || s ~ /^[A-Z][a-z][a-z]?$/) s = "\\&" s
  if (s ~ / /) s = "\"" s "\""
  return s
}

# The head of a list item: an option (--name=*value*), a variable
# (NAME=*value*) or a status.
function man_term(t,    name, value, out) {
  name = t
  value = ""
  if (index(t, "=")) {
    name = substr(t, 1, index(t, "=") - 1)
    value = substr(t, index(t, "=") + 1)
  }
  if (name == "--") out = "Fl \\-"
  else if (name ~ /^-/) out = "Fl " substr(name, 2)
  else if (name ~ /^[A-Z_]+$/) out = "Ev " name
  else out = man_escape_arg(name)
  if (value == "") return out
  if (value !~ /^\*[a-z]+\*$/) fail("the value in a term is *name*: " t)
  return out " Ns = Ns Ar " substr(value, 2, length(value) - 2)
}

function man_literal(s,    n, all, j, line) {
  n = split(s, all, "\n")
  for (j = 1; j < n; j++) {
    line = replace(all[j], "\\", "\\e")
    line = replace(line, "-", "\\-")
    if (line ~ /^[.']/) line = "\\&" line
    print line
  }
}

# ---- README -----------------------------------------------------------

function readme_common(    i) {
  for (i = 1; i <= 6; i++) readme_field(common_fields[i], "")
}

# A section for each program, then one for each description they include,
# naming the programs that include it.
function readme_programs(    names, n, i, j, k, f, from, shared, sharers, included) {
  n = split(programs, names, " ")
  shared = 0
  for (i = 1; i <= n; i++) {
    clear()
    program = names[i]
    read_description(program)
    printf "%s### %s\n\n", (i > 1 ? "\n" : ""), program
    printf "%s", wrap(sentence(markdown(text["summary", 1])), "", 0, 76, 1)
    for (j = 2; j <= 6; j++) readme_field(program_fields[j], names[i])
    for (j = 2; j <= 6; j++) {
      f = program_fields[j]
      for (k = 1; k <= count[f]; k++) {
        from = origin[f, k]
        if (from == names[i]) continue
        if (!(from in sharers)) {
          included[++shared] = from
          sharers[from] = names[i]
        } else if (index(" " sharers[from] " ", " " names[i] " ") == 0) {
          sharers[from] = sharers[from] " " names[i]
        }
      }
    }
  }
  program = ""
  for (i = 1; i <= shared; i++) {
    clear()
    read_description(included[i])
    printf "\n### %s: %s\n", capitalized(markdown(text["summary", 1])), listed(sharers[included[i]])
    for (j = 2; j <= 6; j++) readme_field(program_fields[j], included[i], 1)
  }
}

function listed(names,    n, all, out, i) {
  n = split(names, all, " ")
  out = ""
  for (i = 1; i <= n; i++) out = out (i == 1 ? "" : i == n ? " and " : ", ") all[i]
  return out
}

# A field in Markdown; in a section, only what its own description says
# (`from`), unlabelled where it is a shared one.
function readme_field(name, from, shared,    i, k, head, list) {
  head = shared ? "" : label[name]
  list = 0
  for (i = 1; i <= count[name]; i++) {
    if (from != "" && origin[name, i] != from) continue
    k = kind[name, i]
    if (k == "i") {
      if (!list) printf "\n%s", (head == "" ? "" : head "\n\n")
      list = 1
      printf "%s", wrap(markdown(text[name, i]), "- `" bare(term[name, i]) "`: ", 2, 76, 1)
    } else {
      printf "\n%s", wrap(markdown(text[name, i]), head == "" || k == "x" ? "" : head " ", 0, 76, 1)
      if (k == "x") printf "\n%s", indented(lines[name, i], "    ")
      list = 0
    }
    head = ""
  }
}
