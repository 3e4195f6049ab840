#!/usr/bin/env python3
"""Reads the JSON results of the benchmark programs and prints the ratios and one line per goal:
`goal NAME: VALUE (target TARGET) met` or `... missed`."""

import json
import os
import sys

GROWTH_TOLERANCE_KB = 256  # a 100 MB file beside a 10 MB one, both past the scroll history's bound
HISTORY_ROWS = 10_000  # the rows the scroll history keeps
SPEAKER_LATENCY_MS = 150  # a tone sounds this long after the program starts it (platform/speaker)


def load(directory, name):
    path = os.path.join(directory, name + ".json")
    if not os.path.exists(path):
        return None
    with open(path) as file:
        runs = [run for run in json.load(file)["benchmarks"] if "error_message" not in run]
    # Repeated benchmarks count by their median; single runs as they are.
    medians = {run["run_name"]: run for run in runs if run.get("aggregate_name") == "median"}
    if medians:
        return medians
    return {run["name"]: run for run in runs if run.get("run_type") != "aggregate"}


def goal(name, value, target, met):
    print(f"goal {name}: {value} (target {target}) {'met' if met else 'missed'}")


def mb_per_s(run):
    return run["bytes_per_second"] / 1e6


def throughput(results):
    inputs = [name.split("/", 1)[1] for name in results if name.startswith("view/")]
    print("\nInterpreter throughput (MB/s, medians of interleaved repetitions; ratios of the viewer to the others)")
    print(f"  {'input':<14}{'viewer':>10}{'baseline':>10}{'libvterm':>10}{'/baseline':>11}{'/libvterm':>11}")
    worst_baseline = worst_libvterm = None
    for name in inputs:
        view = mb_per_s(results["view/" + name])
        baseline = mb_per_s(results["baseline/" + name])
        libvterm = mb_per_s(results["libvterm/" + name])
        to_baseline, to_libvterm = view / baseline, view / libvterm
        print(f"  {name:<14}{view:>10.1f}{baseline:>10.1f}{libvterm:>10.1f}{to_baseline:>11.2f}{to_libvterm:>11.1f}")
        worst_baseline = to_baseline if worst_baseline is None else min(worst_baseline, to_baseline)
        worst_libvterm = to_libvterm if worst_libvterm is None else min(worst_libvterm, to_libvterm)
    return worst_baseline, worst_libvterm


PRESENTING_MODES = [("ansi16", "the 16 ANSI colours"), ("256", "the VGA palette in 256 colours"),
                    ("truecolor", "the VGA palette in truecolor")]


def presenting(results):
    """The worst ratio to the UTF-8 file in each colour mode."""
    print("\nPresenting (bytes written to show the finished picture; UTF-8 = iconv -f cp437 -t utf-8)")
    worst = {}
    for mode, title in PRESENTING_MODES:
        runs = {name: run for name, run in results.items() if name.startswith(f"present/{mode}/")}
        if not runs:
            continue
        print(f"  {title}")
        print(f"    {'picture':<28}{'terminal':>10}{'UTF-8':>10}{'ratio':>8}")
        for name, run in runs.items():
            terminal, utf8 = run["terminal_bytes"], run["utf8_bytes"]
            ratio = terminal / utf8 if utf8 else float("inf")
            picture = name.split("/", 2)[2].rsplit("/iterations", 1)[0]
            print(f"    {picture:<28}{terminal:>10.0f}{utf8:>10.0f}{ratio:>8.2f}")
            worst[mode] = max(worst.get(mode, ratio), ratio)
        print(f"    worst: {worst[mode]:.2f}")
    if results:
        print(f"  (taking over the terminal costs {next(iter(results.values()))['set_up_bytes']:.0f} bytes more, once per run)")
    return worst


def pacing(results):
    print("\nPacing on the real clock")
    deviations = {}
    for name, run in results.items():
        case = name.split("/")[1]
        deviations[case] = abs(run["deviation_percent"])
        print(f"  {case:<22}elapsed {run['elapsed_ms']:.2f} ms, ideal {run['ideal_ms']:.0f} ms, "
              f"off by {run['deviation_percent']:+.4f}%")
    return deviations


def memory(results):
    print("\nPeak resident memory of a fresh viewing process")
    peaks = {}
    for name, run in results.items():
        case = name.split("/")[1]
        peaks[case] = run["peak_kb"]
        print(f"  {case:<12}{run['peak_kb']:>8.0f} kB, {run.get('rows_scrolled', 0):>8.0f} rows scrolled off the screen")
    return peaks


def process(results):
    print("\nThe whole viewer on a pseudo-terminal (SDL's dummy audio driver; medians of interleaved runs)")
    def find(case):
        return next((run for name, run in results.items() if name.split("/")[1] == case), None)

    start, after, idle = find("startup_vs_cat"), find("exit_after_tune"), find("idle_wakeups")
    if start:
        print(f"  start-up: zarpoq /N0 {start['viewer_ms']:.2f} ms, cat {start['cat_ms']:.2f} ms")
    if after:
        print(f"  exit after a tune: {after['tuned_ms']:.1f} ms with a {after['tune_ms']:.0f} ms tune at the end, "
              f"{after['plain_ms']:.1f} ms without it")
    if idle:
        print(f"  waiting at the prompt: {idle['wakeups_per_second']:.2f} wake-ups a second, {idle['threads']:.0f} threads")
    return start, after, idle


def window(results):
    print("\nThe window's frames under Xvfb at 640x400, and at 720x540 in 9-dot cells stretched to the legacy aspect"
          " (the picture sent to the display as it changes)")
    times = {name.split("/")[1]: run["real_time"] for name, run in results.items()}
    for case in ("full_screen", "one_cell", "full_screen_9_dots_stretched", "one_cell_9_dots_stretched", "show_again"):
        if case in times:
            print(f"  {case:<30}{times[case]:>10.1f} us")
    if "show_again" in times:
        print("  (show_again: the finished picture shown again, the cost of the window update itself)")
    return times


def png(directory):
    path = os.path.join(directory, "png.json")
    if not os.path.exists(path):
        return None
    with open(path) as file:
        data = json.load(file)
    if not data["benchmarks"]:
        print(f"\n--png beside ansilove: skipped ({data.get('skipped', 'no result')})")
        return None
    run = data["benchmarks"][0]
    print(f"\n--png of the corpus ({run['files']} files): zarpoq in one run {run['zarpoq_ms']:.1f} ms, "
          f"ansilove one process a file {run['ansilove_ms']:.1f} ms (medians)")
    print(f"  {'file':<28}{'height':>8}{'ansilove':>10}{'ms':>8}{'ansilove':>10}{'ratio':>7}")
    for height in run["heights"]:
        mark = "" if height["zarpoq"] == height["ansilove"] else "   height differs"
        ratio = height["zarpoq_ms"] / height["ansilove_ms"]
        print(f"  {height['file']:<28}{height['zarpoq'] or 0:>8}{height['ansilove'] or 0:>10}"
              f"{height['zarpoq_ms']:>8.2f}{height['ansilove_ms']:>10.2f}{ratio:>7.2f}{mark}")
    ratios = [run["zarpoq_ms"] / run["ansilove_ms"]]
    widths_match = True
    nine = next((run for run in data["benchmarks"] if run["name"].endswith("corpus_9_dots")), None)
    if nine is None:
        return max(ratios), False
    print(f"\n--png of the corpus in 9-dot cells: zarpoq --letter-spacing=9 in one run {nine['zarpoq_ms']:.1f} ms, "
          f"ansilove -b 9 one process a file {nine['ansilove_ms']:.1f} ms (medians)")
    print(f"  {'file':<28}{'width':>8}{'ansilove':>10}{'as asked':>10}")
    for width in nine["widths"]:
        # Every picture is as wide as ansilove's -b 9; a file that asks for 9 dots is so also without the option.
        matches = width["zarpoq"] == width["ansilove"] and (
            not width["asks_for_9_dots"] or width["zarpoq_as_asked"] == width["ansilove"])
        widths_match = widths_match and matches
        asked = width["zarpoq_as_asked"] if width["asks_for_9_dots"] else ""
        mark = "" if matches else "   width differs"
        print(f"  {width['file']:<28}{width['zarpoq'] or 0:>8}{width['ansilove'] or 0:>10}{asked:>10}{mark}")
    print("  (as asked: the width of a file whose SAUCE record asks for 9-pixel letter spacing, without the option)")
    ratios.append(nine["zarpoq_ms"] / nine["ansilove_ms"])
    return max(ratios), widths_match


def formats_png(directory):
    """--png of files of the other formats beside ansilove; returns the goal line."""
    target = "<= 0.5 x ansilove's time, BIN, XBin, ArtWorx, iCE Draw, TundraDraw and PCBoard files"
    path = os.path.join(directory, "formats_png.json")
    if not os.path.exists(path):
        return ("formats_png_vs_ansilove", "not measured", target, False)
    with open(path) as file:
        data = json.load(file)
    if not data["benchmarks"]:
        print(f"\n--png of the other formats beside ansilove: skipped ({data.get('skipped', 'no result')})")
        return ("formats_png_vs_ansilove", "not measured", target, False)
    run = data["benchmarks"][0]
    ratio = run["zarpoq_ms"] / run["ansilove_ms"]
    print(f"\n--png of {run['files']} files of the other formats: zarpoq in one run {run['zarpoq_ms']:.1f} ms, "
          f"ansilove one process a file {run['ansilove_ms']:.1f} ms (medians)")
    print(f"  {'file':<14}{'bytes':>8}{'ms':>8}{'ansilove':>10}{'ratio':>7}")
    for each in run["each"]:
        print(f"  {each['file']:<14}{each['bytes']:>8}{each['zarpoq_ms']:>8.2f}{each['ansilove_ms']:>10.2f}"
              f"{each['zarpoq_ms'] / each['ansilove_ms']:>7.2f}")
    return ("formats_png_vs_ansilove", f"{ratio:.2f}", target, ratio <= 0.5)


def xbin(results):
    """XBin pictures decoded onto the screen beside the store loop on their bytes; returns the goal line."""
    target = ">= 0.25 x the store loop's bytes a second, uncompressed and compressed 160 x 1,000"
    cases = ["uncompressed", "compressed"]
    if not results or not all(f"xbin/{case}" in results and f"baseline/{case}" in results for case in cases):
        return ("xbin_decode", "not measured", target, False)
    print("\nXBin decoded onto the screen (MB/s of the file, medians of interleaved repetitions)")
    print(f"  {'file':<14}{'viewer':>10}{'baseline':>10}{'/baseline':>11}")
    worst = None
    for case in cases:
        view, baseline = mb_per_s(results[f"xbin/{case}"]), mb_per_s(results[f"baseline/{case}"])
        print(f"  {case:<14}{view:>10.1f}{baseline:>10.1f}{view / baseline:>11.2f}")
        worst = view / baseline if worst is None else min(worst, view / baseline)
    return ("xbin_decode", f"{worst:.2f}", target, worst >= 0.25)


def png_tall(directory):
    """--png of 250,000 lines beside 25, in 8-dot cells and in 9-dot cells stretched: prints the peaks;
    returns the goal line (the larger growth counts), or None."""
    path = os.path.join(directory, "png_tall.json")
    if not os.path.exists(path):
        return None
    with open(path) as file:
        runs = json.load(file)["benchmarks"]
    print()
    growths, whole = [], True
    for run in runs:
        growth_mb = (run["tall_kb"] - run["short_kb"]) / 1024
        growths.append(growth_mb)
        whole = whole and run["whole"]
        shape = "in 9-dot cells stretched" if run["name"].endswith("9_dots_stretched") else "in 8-dot cells"
        print(f"--png of {run['lines']} lines {shape}: peak {run['tall_kb']} kB beside {run['short_kb']} kB for "
              f"25 lines (+{growth_mb:.1f} MB); picture {run.get('width')}x{run['height']} pixels, "
              f"written whole: {run['whole']}")
    growth_mb = max(growths)
    return ("png_tall_memory", f"{growth_mb:.1f} MB",
            "<= 64 MB more than 25 lines, the PNG written whole, 8 dots and 9 dots stretched",
            growth_mb <= 64 and whole)


SORT_KEYS = ["DosOrder", "ByName", "ByExtension", "BySize", "ByTime"]
COLOUR_MODES = ["ansi16", "256", "truecolor"]
TIME_UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def ms(run):
    return run["real_time"] * TIME_UNIT_MS[run["time_unit"]]


def by_case(results, prefix):
    """The runs whose names start with prefix, by the rest of the name (without /iterations:N)."""
    cases = {}
    for name, run in results.items():
        if name.startswith(prefix):
            cases[name[len(prefix):].split("/iterations:")[0].split("/real_time")[0]] = run
    return cases


def browser(results):
    """The directory browser's figures; returns its goal lines."""
    lines = []
    print("\nDirectory browser on 65,535 files (wall-clock medians of interleaved repetitions)")
    read, listing = results.get("browser_read/list/real_time"), results.get("browser_read/readdir/real_time")
    if read and listing:
        ratio = ms(read) / ms(listing)
        print(f"  reading into the list, first page drawn {ms(read):8.1f} ms ({read['entries']:.0f} entries)")
        print(f"  opendir/readdir/fstatat alone           {ms(listing):8.1f} ms   ratio {ratio:.2f}")
        lines.append(("browser_read_65535", f"{ratio:.2f}", "<= 3 x opendir/readdir/fstatat", ratio <= 3))
    sorts, standard = by_case(results, "browser_sort/SortList/"), by_case(results, "browser_sort/stable_sort/")
    if sorts:
        print(f"  {'sort key':<14}{'SortList':>10}{'stable_sort':>13}{'ratio':>8}")
        for key in SORT_KEYS:
            if key in sorts and key in standard:
                ratio = ms(sorts[key]) / ms(standard[key])
                print(f"  {key:<14}{ms(sorts[key]):>8.1f} ms{ms(standard[key]):>10.1f} ms{ratio:>8.2f}")
        slowest = max(sorts, key=lambda key: ms(sorts[key]))
        worst = ms(sorts[slowest])
        lines.append(("browser_sort_65535", f"{worst:.1f} ms ({slowest})", "<= 100 ms, slowest key", worst <= 100))
    moves, move_bytes = by_case(results, "browser_bar/"), by_case(results, "browser_bar_bytes/")
    for case, label in (("move", "bar move (Down) within the page"), ("scroll", "Down at the page's bottom (scrolls)")):
        if case in moves:
            written = ", ".join(f"{move_bytes[f'{mode}/{case}']['terminal_bytes']:.0f}" for mode in COLOUR_MODES
                                if f"{mode}/{case}" in move_bytes)
            print(f"  {label:<40}{1e6 / moves[case]['items_per_second']:>8.1f} us, {written} bytes to the terminal")
    print(f"  (bytes in the terminal's colour modes {', '.join(COLOUR_MODES)}; the worst move in the page)")
    if "move" in moves and "ansi16/move" in move_bytes:
        move_us = 1e6 / moves["move"]["items_per_second"]
        written = move_bytes["ansi16/move"]["terminal_bytes"]
        lines.append(("browser_bar_move", f"{move_us:.1f} us, {written:.0f} bytes", "<= 1 ms and <= 64 bytes in 16 colours",
                      move_us <= 1000 and written <= 64))
    return lines


def bytes_table(cases, title, heading, label, key):
    """Prints a table of the bytes of each picture against a full repaint in each colour mode, and
    returns the worst ratio of the two."""
    print(f"\n{title} (bytes the terminal back end writes, in each colour mode)")
    width = len(label) + 11
    print(f"  {heading:<28}" + "".join(f"{mode + ' ' + label:>{width}}{'repaint':>9}" for mode in COLOUR_MODES))
    worst = None
    for picture in sorted({case.split("/", 1)[1] for case in cases}):
        row = f"  {picture:<28}"
        for mode in COLOUR_MODES:
            run = cases.get(f"{mode}/{picture}")
            if not run:
                row += f"{'':>{width + 9}}"
                continue
            row += f"{run[key]:>{width}.0f}{run['repaint_bytes']:>9.0f}"
            ratio = run[key] / run["repaint_bytes"]
            worst = ratio if worst is None else max(worst, ratio)
        print(row)
    return worst


SCROLL_VIEW_TARGET = "<= 0.50 x the full repaint, dense picture, 256 colours"


def scroll_view(results):
    """One step of the wheel beside a full repaint of the same screen; returns the goal line: the
    generated dense picture in 256 colours."""
    cases = by_case(results, "scroll_view/")
    dense = cases.get("256/generated/dense_colour")
    if not dense:
        return [("scroll_view_bytes", "not measured", SCROLL_VIEW_TARGET, False)]
    worst = bytes_table(cases, "One step of the wheel at the final wait", "picture", "step", "step_bytes")
    print(f"  worst step / repaint, every picture and colour mode: {worst:.3f}")
    ratio = dense["step_bytes"] / dense["repaint_bytes"]
    return [("scroll_view_bytes", f"{ratio:.3f}", SCROLL_VIEW_TARGET, ratio <= 0.5)]


def list_return(results):
    """The bytes of putting the list back after a view beside a full repaint; returns the goal line."""
    cases = by_case(results, "list_return/")
    if not cases:
        return []
    worst = bytes_table(cases, "Back from a view to the list", "picture viewed", "restore", "restore_bytes")
    return [("list_return_bytes", f"{worst:.3f}", "<= 1.00 x the full repaint, worst picture and colour mode",
             worst <= 1.0)]


def pack_pair(results, goal_name, target, limit, measured, baseline):
    """Prints two browser timings, each (case, label, what its count counts), and returns the goal
    line of their ratio."""
    (case, label, unit), (base_case, base_label, base_unit) = measured, baseline
    run, base = results.get(case), results.get(base_case)
    if not (run and base):
        return (goal_name, "not measured", target, False)
    ratio = ms(run) / ms(base)
    print(f"  {label:<40}{ms(run):8.2f} ms ({run['entries']:.0f} {unit})")
    print(f"  {base_label:<40}{ms(base):8.2f} ms ({base['entries']:.0f} {base_unit})   ratio {ratio:.2f}")
    return (goal_name, f"{ratio:.2f}", target, ratio <= limit)


def packs(results):
    """A pack's listing and a folder of packs in the browser; returns their goal lines."""
    print("\nPacks in the directory browser (wall-clock medians of interleaved repetitions)")
    return [
        pack_pair(results, "pack_list", "<= 1.5 x libarchive's loop over every header", 1.5,
                  ("pack_list/browser/real_time", "a 300-member pack read into the list", "entries"),
                  ("pack_list/libarchive/real_time", "libarchive's loop over its headers", "headers")),
        pack_pair(results, "folder_of_packs", "<= 1.2 x a folder of plain files", 1.2,
                  ("folder_of_packs/packs/real_time", "a folder of 1,000 packs", "entries"),
                  ("folder_of_packs/files/real_time", "a folder of 1,000 plain files", "entries")),
    ]


def pack_process(directory):
    """--png of a member beside the file on disk, and of pack bombs; returns their goal lines."""
    path = os.path.join(directory, "pack_process.json")
    view_target = "<= 1.5 x the same file on disk, less libarchive's own load, whole processes"
    members_target = "<= 1.5 x the same 2,000 files on disk, whole processes"
    seek_target = "<= 5 x the same member of a 10-member zip, whole processes"
    bomb_target = "<= 100 MB above a small pack, refused in < 2 s"
    if not os.path.exists(path):
        return [("pack_view", "not measured", view_target, False), ("pack_png_members", "not measured", members_target, False),
                ("pack_member_seek", "not measured", seek_target, False),
                ("pack_bomb_memory", "not measured", bomb_target, False)]
    with open(path) as file:
        runs = {run["name"]: run for run in json.load(file)["benchmarks"]}
    lines = []
    view = runs["pack_view"]
    ratio = (view["pack_ms"] - view["load_ms"]) / view["disk_ms"]
    print(f"\nzarpoq --png of a 20 KB member of the 300-member pack: {view['pack_ms']:.1f} ms, "
          f"of the same file on disk {view['disk_ms']:.1f} ms, libarchive's own load {view['load_ms']:.1f} ms "
          f"(medians of interleaved runs)")
    lines.append(("pack_view", f"{ratio:.2f}", view_target, ratio <= 1.5 and view["shown"]))
    members = runs["pack_png_members"]
    ratio = members["pack_ms"] / members["disk_ms"]
    print(f"  --png=DIR/ of a 2,000-member pack: {members['pack_ms']:.0f} ms, of the same files on disk "
          f"{members['disk_ms']:.0f} ms")
    lines.append(("pack_png_members", f"{ratio:.2f}", members_target, ratio <= 1.5 and members["shown"]))
    seek = runs["pack_member_seek"]
    ratio = seek["large_ms"] / seek["small_ms"]
    print(f"  --png of one member of a 100,000-member pack: {seek['large_ms']:.1f} ms, of a 10-member pack "
          f"{seek['small_ms']:.1f} ms")
    lines.append(("pack_member_seek", f"{ratio:.2f}", seek_target, ratio <= 5 and seek["shown"]))
    above, seconds, met = [], [], True
    for case in ("bomb", "liar"):
        run = runs[f"pack_bomb_memory/{case}"]
        above_mb = (run["peak_kb"] - run["small_kb"]) / 1024
        print(f"  --png of a member that inflates to 1 GB ({case}: its headers "
              f"{'say so' if case == 'bomb' else 'say 20,000 bytes'}): peak {run['peak_kb']} kB beside "
              f"{run['small_kb']} kB for a small pack (+{above_mb:.1f} MB), {run['seconds']:.2f} s, "
              f"{'refused' if run['refused'] else 'NOT refused'}")
        above.append(above_mb)
        seconds.append(run["seconds"])
        met = met and above_mb <= 100 and run["seconds"] < 2 and run["refused"]
    lines.append(("pack_bomb_memory", f"+{max(above):.1f} MB, {max(seconds):.2f} s (the worse of the two)",
                  bomb_target, met))
    return lines


VIEWPORT_FOLLOW_TARGET = "<= 1.10 x 80x25, a paced display of the corpus, 256 colours"


def viewport_follow(results):
    """The bytes of a paced display on an 80x24 terminal (a band of rows that follows the cursor) beside
    80x25; returns the goal line."""
    run = results.get("viewport_follow/256/iterations:1") or results.get("viewport_follow/256")
    if not run:
        return [("viewport_follow_bytes", "not measured", VIEWPORT_FOLLOW_TARGET, False)]
    ratio = run["small_bytes"] / run["whole_bytes"]
    print(f"\nA paced display of the corpus ({run['steps']:.0f} steps, 256 colours): {run['small_bytes']:.0f} bytes "
          f"on an 80x24 terminal, {run['whole_bytes']:.0f} on 80x25")
    return [("viewport_follow_bytes", f"{ratio:.3f}", VIEWPORT_FOLLOW_TARGET, ratio <= 1.10)]


def main():
    directory = sys.argv[1]
    cores = os.cpu_count()
    print(f"\nMachine: {cores} cores")
    lines = []

    results = load(directory, "throughput")
    if results:
        worst_baseline, worst_libvterm = throughput(results)
        lines.append(("throughput_vs_baseline", f"{worst_baseline:.2f}", ">= 0.25 of the baseline, worst input",
                      worst_baseline >= 0.25))
        lines.append(("throughput_vs_libvterm", f"{worst_libvterm:.1f}", ">= 10 x libvterm, worst input",
                      worst_libvterm >= 10))

    results = load(directory, "present")
    worst = presenting(results) if results else {}
    for mode, goal_name, target in [("ansi16", "presenting_vs_utf8", 1.0), ("256", "presenting_vs_utf8_256", 1.5)]:
        target_text = f"<= {target:.2f} x the UTF-8 file, worst picture"
        if mode in worst:
            lines.append((goal_name, f"{worst[mode]:.2f}", target_text, worst[mode] <= target))
        else:
            lines.append((goal_name, "not measured", target_text, False))

    lines += scroll_view(results or {})
    lines += viewport_follow(results or {})

    results = load(directory, "pacing")
    if results:
        for case, deviation in pacing(results).items():
            lines.append((f"pacing_{case}", f"{deviation:.4f}%", "<= 0.2% from the ideal", deviation <= 0.2))

    results = load(directory, "memory")
    if results:
        peaks = memory(results)
        # Both large files pass the scroll history's fixed bound; beyond it memory must not grow.
        target = f"<= {GROWTH_TOLERANCE_KB} kB over the 10 MB file"
        if "file_10MB" in peaks and "file_100MB" in peaks:
            growth = peaks["file_100MB"] - peaks["file_10MB"]
            past = all(run.get("rows_scrolled", 0) >= HISTORY_ROWS for name, run in results.items()
                       if "MB" in name)
            lines.append(("memory_growth_100MB", f"{growth:.0f} kB" + ("" if past else ", not past the history's bound"),
                          target, growth <= GROWTH_TOLERANCE_KB and past))
        else:
            lines.append(("memory_growth_100MB", "not measured", target, False))

    results = load(directory, "process")
    if results:
        start, after, idle = process(results)
        if start:
            ratio = start["viewer_ms"] / start["cat_ms"]
            lines.append(("startup_vs_cat", f"{ratio:.2f}", "<= 2 x cat", ratio <= 2))
        if after:
            target = SPEAKER_LATENCY_MS + 20
            lines.append(("exit_after_tune", f"{after['after_tune_ms']:.0f} ms",
                          f"<= {target} ms, the speaker's latency + 20 ms", after["after_tune_ms"] <= target))
        if idle:
            lines.append(("idle_wakeups", f"{idle['wakeups_per_second']:.2f}/s", "<= 1 a second",
                          idle["wakeups_per_second"] <= 1))

    results = load(directory, "window")
    if results:
        times = window(results)
        # Each goal holds in 8-dot cells and in 9-dot cells with the stretch: the slower of the two counts.
        for goal_name, case, digits, target_ms, target_text in [
                ("window_frame", "full_screen", 2, 2, "<= 2 ms, all 2000 cells, 8 dots and 9 dots stretched"),
                ("window_frame_one_cell", "one_cell", 3, 0.2, "<= 0.2 ms, one cell, 8 dots and 9 dots stretched")]:
            cases = [case, case + "_9_dots_stretched"]
            if all(name in times for name in cases):
                worst_ms = max(times[name] for name in cases) / 1000
                lines.append((goal_name, f"{worst_ms:.{digits}f} ms", target_text, worst_ms <= target_ms))
            else:
                lines.append((goal_name, "not measured", target_text, False))
    else:
        lines.append(("window_frame", "not measured", "<= 2 ms, all 2000 cells, 8 dots and 9 dots stretched", False))
        lines.append(("window_frame_one_cell", "not measured", "<= 0.2 ms, one cell, 8 dots and 9 dots stretched",
                      False))

    results = load(directory, "window_idle")
    idle = results.get("window/idle_wakeups") if results else None
    target = "<= 10 a second, all threads, at the final line without blinking cells"
    if idle:
        lines.append(("window_idle_wakeups", f"{idle['wakeups_per_second']:.2f}/s", target,
                      idle["wakeups_per_second"] <= 10))
    else:
        lines.append(("window_idle_wakeups", "not measured", target, False))

    measured = png(directory)
    target = "<= 0.5 x ansilove's time, whole corpus, 8 and 9 dots, widths as ansilove -b 9's"
    if measured is not None:
        ratio, widths_match = measured
        value = f"{ratio:.2f}" + ("" if widths_match else ", widths differ")
        lines.append(("png_vs_ansilove", value, target, ratio <= 0.5 and widths_match))
    else:
        lines.append(("png_vs_ansilove", "not measured", target, False))

    lines.append(formats_png(directory))
    lines.append(xbin(load(directory, "xbin")))

    tall = png_tall(directory)
    lines.append(tall or ("png_tall_memory", "not measured",
                          "<= 64 MB more than 25 lines, the PNG written whole, 8 dots and 9 dots stretched", False))

    results = load(directory, "browser")
    if results:
        lines += browser(results)
        lines += list_return(results)

    results = load(directory, "pack")
    if results:
        lines += packs(results)
    else:
        lines += [("pack_list", "not measured", "<= 1.5 x libarchive's loop over every header", False),
                  ("folder_of_packs", "not measured", "<= 1.2 x a folder of plain files", False)]
    lines += pack_process(directory)

    print()
    for line in lines:
        goal(*line)


if __name__ == "__main__":
    main()
