#!/usr/bin/env python3
"""Sums a copy of /proc/PID/smaps by what the memory is: the heap, anonymous maps (large blocks and the GL
driver's), the driver's libraries, other libraries and files.  bench/smaps.py FILE [FILE...]"""
import re
import sys


def kind(name):
    if name == "[heap]":
        return "heap"
    if name in ("", "[anon]") or name.startswith("[anon:"):
        return "anonymous maps"
    if name.startswith("["):
        return "stacks and kernel"
    if re.search(r"gallium|dri|LLVM|libGL|mesa|glapi|libEGL|libGLX", name):
        return "GL driver libraries"
    if re.search(r"\.so", name):
        return "other libraries"
    if name.startswith("/dev/shm") or name.startswith("/memfd") or name.startswith("/SYSV"):
        return "shared memory"
    return "files: " + name.replace(" (deleted)", "")


def summary(path):
    sums, sizes, name = {}, {}, ""
    for line in open(path):
        head = re.match(r"^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$", line)
        if head:
            name = head.group(1).strip()
            continue
        if line.startswith("Rss:"):
            kb = int(line.split()[1])
            k = kind(name)
            sums[k] = sums.get(k, 0) + kb
            if k == "anonymous maps":
                sizes.setdefault(kb // 1024, 0)
                sizes[kb // 1024] += 1
    return sums, sizes


for path in sys.argv[1:]:
    sums, sizes = summary(path)
    print(f"== {path}: {sum(sums.values()) / 1024:.1f} MB resident")
    for k, kb in sorted(sums.items(), key=lambda kv: -kv[1]):
        if kb >= 1024:
            print(f"  {kb / 1024:8.1f} MB  {k}")
    for line in open(path):
        if line.startswith("# malloc:"):
            print("  " + line[2:].strip())
    big = sorted(((mb, n) for mb, n in sizes.items() if mb >= 1), reverse=True)
    print("  anonymous maps of a MB or more (MB x count):", ", ".join(f"{mb}x{n}" for mb, n in big[:30]))
