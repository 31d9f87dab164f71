# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zumbalo Developers

"""Checks that the program and its Wayland module, installed as the package
installs them, are hardened as Debian builds its own: hardening-check
(package devscripts) must say yes to every line, but for those that it
cannot tell here, which are then checked another way and pass only on that
way's proof:

- "Stack clash protection": hardening-check looks for the loop that probes a
  growing stack frame page by page, which GCC makes for a frame of unknown
  or very large size. A frame of a few pages is probed by one store a page
  instead (sub rsp,0x1000 then or QWORD PTR [rsp],0x0), which the installed
  file must hold, or, where no frame of it is that large, every unit of
  it must have been compiled with -fstack-clash-protection (as its
  debug information in the build, unstripped, records).
- "Control flow integrity": the linker marks a file for indirect branch
  tracking and the shadow stack (IBT, SHSTK) only if every object it links
  is marked. Debian 12's C library makes its startup files (Scrt1.o, crti.o,
  crtn.o), which the compiler links into every program and library, without
  the marks, so no file linked there has them. The line may say no only if
  those files lack the marks and every object of the file's own has them.
- For the module, a shared library: "Position Independent Executable" is
  no question ("no, regular shared library (ignored)"), and "Fortify Source
  functions" may be unknown where it calls no function of the C library
  that has a checked form ("unknown, no protectable libc functions used").

    hardening.py BUILD COMPILER PROGRAM OBJECT... [--module MODULE OBJECT...]

BUILD is the build folder, installed stripped into a temporary folder as
cpack installs it for the package; COMPILER the C++ compiler that linked the
files, asked where its startup files are; PROGRAM the program in the build
and MODULE the module, each followed by the object files and static
libraries it is linked from. Exits 77 (skipped) where hardening-check is not
installed.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

# What hardening-check of Debian 12 checks, one line each.
LINES = ("Position Independent Executable", "Stack protected", "Fortify Source functions",
         "Read-only relocations", "Immediate binding", "Stack clash protection",
         "Control flow integrity")
STARTUP_FILES = ("Scrt1.o", "crti.o", "crtn.o")
MARKS = re.compile(r"^\s+Properties: x86 feature: IBT, SHSTK", re.M)
PAGE_PROBE = re.compile(r"\ssub\s+rsp,0x1000\n[^\n]*\sor\s+QWORD PTR \[rsp\],0x0\n")


def output(*command):
    return subprocess.run(command, check=True, stdout=subprocess.PIPE, text=True).stdout


def unmarked(path):
    """The objects of an object file or a static library without the marks."""
    notes = output("readelf", "-n", path)
    members = re.split(r"^File: ", notes, flags=re.M)
    if len(members) == 1:  # a single object: no "File:" headings
        return [] if MARKS.search(notes) else [path]
    return [m.split("\n", 1)[0] for m in members[1:] if not MARKS.search(m)]


def units_without(program, flag):
    """The compile units of a program with debug information, and those of
    them whose recorded command line lacks the flag."""
    info = output("readelf", "--debug-dump=info", "--dwarf-depth=1", program)
    producers = re.findall(r"DW_AT_producer\s*:\s*(?:\([^)]*\):\s*)?(.*)$", info, re.M)
    return producers, [p for p in producers if flag not in p.split()]


def is_elf(path):
    """A file of machine code (not a folder or a text of the same name)."""
    if not path.is_file():
        return False
    with open(path, "rb") as f:
        return f.read(4) == b"\x7fELF"


# What a shared library may answer: the question does not apply, or it has
# nothing to protect.
LIBRARY_ANSWERS = {
    "Position Independent Executable": "no, regular shared library (ignored)",
    "Fortify Source functions": "unknown, no protectable libc functions used",
}


def check(installed, built, compiler, objects, library):
    """hardening-check's report of one installed file, and its failures."""
    report = subprocess.run(["hardening-check", installed], stdout=subprocess.PIPE,
                            text=True, check=False).stdout
    disassembly = output("objdump", "-d", "--no-show-raw-insn", "-M", "intel", installed)
    print(report, end="")
    failures = []
    answers = dict((part.strip() for part in line.split(":", 1))
                   for line in report.splitlines()[1:] if ":" in line)
    for name in LINES:
        if name not in answers:
            failures.append(f"hardening-check said nothing of {name}")
    for name, answer in answers.items():
        if answer.startswith("yes") or library and LIBRARY_ANSWERS.get(name) == answer:
            continue
        if name == "Stack clash protection":
            if PAGE_PROBE.search(disassembly):
                print("  stack clash: it probes its larger frames a page at a time")
                continue
            units, lacking = units_without(built, "-fstack-clash-protection")
            if units and not lacking:
                print(f"  stack clash: no frame needs a probe; all {len(units)} of its units"
                      " were compiled with -fstack-clash-protection")
                continue
            failures.append("no stack probe, and "
                            + (f"{len(lacking)} of its {len(units)} units compiled without"
                               " -fstack-clash-protection" if units else "no debug information"))
        elif name == "Control flow integrity":
            ours = [o for path in objects for o in unmarked(path)]
            startup = [os.path.realpath(output(compiler, f"-print-file-name={f}").strip())
                       for f in STARTUP_FILES[1 if library else 0:]]
            theirs = [f for f in startup if unmarked(f)]
            if not ours and theirs:
                print("  control flow: every object of its own is marked IBT, SHSTK;"
                      " these startup files of the C library are not, so the linker marks"
                      " nothing linked with them: " + ", ".join(theirs))
                continue
            failures.append("objects of its own without IBT, SHSTK: "
                            + ", ".join(ours) if ours else
                            "the C library's startup files are marked, it is not")
        else:
            failures.append(f"{name}: {answer}")
    return [f"{Path(installed).name}: {f}" for f in failures]


def main():
    build, compiler, rest = sys.argv[1], sys.argv[2], sys.argv[3:]
    if not shutil.which("hardening-check"):
        print("hardening-check not installed (package devscripts)")
        return 77
    split = rest.index("--module") if "--module" in rest else len(rest)
    files = [(rest[0], rest[1:split], False)] + ([(rest[split + 1], rest[split + 2:], True)]
                                                 if split < len(rest) else [])
    failures = []
    with tempfile.TemporaryDirectory() as prefix:
        subprocess.run(["cmake", "--install", build, "--prefix", prefix, "--strip"],
                       check=True, stdout=subprocess.DEVNULL)
        for built, objects, library in files:
            installed = [str(f) for f in Path(prefix).rglob(Path(built).name) if is_elf(f)]
            if len(installed) != 1:
                failures.append(f"{Path(built).name} installed {len(installed)} times")
                continue
            failures += check(installed[0], built, compiler, objects, library)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
