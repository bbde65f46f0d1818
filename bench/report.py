#!/usr/bin/env python3
"""Turns the raw results of bench/run.sh into the table of bench/README.md.

Usage: report.py <results dir> <README.md>

The table replaces whatever stands between the "results begin" and
"results end" markers of the README.
"""
import json
import os
import statistics
import sys

BEGIN = "<!-- results begin -->"
END = "<!-- results end -->"


def load_medians(path):
    """Median aggregates of a Google Benchmark JSON file, by benchmark name."""
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        data = json.load(f)
    out = {}
    for b in data.get("benchmarks", []):
        if b.get("aggregate_name") != "median":
            continue
        # By the whole name (with its arguments, "BM_Build/1000") and by the
        # benchmark's own name for those that take none.
        name = b["run_name"].split("/")[0]
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        out[b["run_name"]] = out[name] = {
            "real_ms": b["real_time"] * scale,
            "cpu_ms": b["cpu_time"] * scale,
            "bytes_per_second": b.get("bytes_per_second"),
            "cpu_percent": b.get("cpu_percent"),
        }
    return out


def read_pairs(path):
    values = {}
    if not os.path.exists(path):
        return values
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2:
                values[parts[0]] = parts[1]
    return values


def main():
    results, readme = sys.argv[1], sys.argv[2]
    # Benchmarks by "program:name"; a ratio is only ever taken between two
    # benchmarks of the same program, timed interleaved in the same run.
    b = {}
    for program in ("decode_floor_bench", "map_screen_bench", "field_reader_bench", "map_convert_bench",
                    "canvas_build_bench", "editor_edit_bench", "palette_growth_bench", "walk_bench",
                    "map_check_bench"):
        for name, values in load_medians(os.path.join(results, program + ".json")).items():
            b[program + ":" + name] = values

    startup = {"wanderer": [], "minimal_window": []}
    with open(os.path.join(results, "startup.txt")) as f:
        for line in f:
            name, ms, kib = line.split()
            startup[name].append((float(ms), int(kib)))

    sessions = {"game": [], "game2x": [], "minimal": [], "minimal-text": []}
    for subject in sessions:
        for i in range(1, 10):
            values = read_pairs(os.path.join(results, f"session-{subject}-{i}.txt"))
            if values:
                sessions[subject].append(values)

    # The editor against its peer: (ms, KiB) per run of each.
    peer = {"mapsmith": [], "tiled": []}
    if os.path.exists(os.path.join(results, "peer.txt")):
        with open(os.path.join(results, "peer.txt")) as f:
            for line in f:
                parts = line.split()
                if len(parts) >= 3 and parts[0] in peer:
                    peer[parts[0]].append((float(parts[1]), int(parts[2])))
    # Palettes of n pictures each: (click ms, KiB) per run, by n.
    growth = {}
    if os.path.exists(os.path.join(results, "growth.txt")):
        with open(os.path.join(results, "growth.txt")) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 3:
                    growth.setdefault(int(parts[0]), []).append((float(parts[1]), int(parts[2])))

    machine = open(os.path.join(results, "machine.txt")).read().strip().splitlines()

    rows = []

    def ms(x):
        return f"{x:.3f} ms" if x < 1 else f"{x:.1f} ms"

    def ratio(a, ref):
        return f"{a / ref:.2f}" if ref else "—"

    def bench_row(label, program, name, ref_name=None, target=""):
        name = program + ":" + name
        ref_name = program + ":" + ref_name if ref_name else None
        if name not in b:
            return
        r = b[name]
        ref = b.get(ref_name) if ref_name else None
        rows.append((label, ms(r["real_ms"]), ms(r["cpu_ms"]),
                     f"{ms(ref['real_ms'])} / {ms(ref['cpu_ms'])}" if ref else "—",
                     f"{ratio(r['real_ms'], ref['real_ms'])} / {ratio(r['cpu_ms'], ref['cpu_ms'])}" if ref else "—",
                     target))

    rows.append(("**Pictures of map 44 (900 files), one program: decode_floor_bench**", "", "", "", "", ""))
    d = "decode_floor_bench"
    bench_row("Floor: libjpeg-turbo + giflib, one read per file, shipped map", d, "BM_FloorShippedMap",
              "BM_FloorShippedMap")
    bench_row("… the same through the libraries' stdio readers", d, "BM_FloorStdioShippedMap", "BM_FloorShippedMap")
    bench_row("Floor, 900 distinct ids", d, "BM_FloorDistinctMap", "BM_FloorDistinctMap")
    bench_row("QImageReader(path), shipped map", d, "BM_QtReaderShippedMap", "BM_FloorShippedMap")
    bench_row("QPixmap(path) (cache cleared), shipped map", d, "BM_PixmapFromPathShippedMap", "BM_FloorShippedMap")
    bench_row("common::readPicture, shipped map", d, "BM_ReadPictureShippedMap", "BM_FloorShippedMap")
    bench_row("common::readPicture, 900 distinct ids", d, "BM_ReadPictureDistinctMap", "BM_FloorDistinctMap")
    rows.append(("**Opening the map screen, one program: map_screen_bench**", "", "", "", "", ""))
    m = "map_screen_bench"
    bench_row("Floor, shipped map", m, "BM_FloorShippedMap", "BM_FloorShippedMap")
    bench_row("Floor, 900 distinct ids", m, "BM_FloorDistinctMap", "BM_FloorDistinctMap")
    bench_row("LoadMap, shipped map", m, "BM_LoadMapShipped", "BM_FloorShippedMap")
    bench_row("LoadMap, 900 distinct ids", m, "BM_LoadMapDistinct", "BM_FloorDistinctMap")
    bench_row("Map screen construction, shipped map", m, "BM_ConstructShippedMap", "BM_FloorShippedMap", "≤ 1.5")
    bench_row("Map screen construction, 900 distinct ids", m, "BM_ConstructDistinctMap", "BM_FloorDistinctMap",
              "≤ 0.8 (wall, 2 cores)")
    bench_row("Construction + first frame painted, shipped map", m, "BM_ConstructAndPaintShippedMap",
              "BM_FloorShippedMap")
    rows.append(("**Converting one map (read the file, write the other atomically), one program: map_convert_bench**",
                 "", "", "", "", ""))
    v = "map_convert_bench"
    bench_row("Shipped map .txt → .tmx", v, "BM_ConvertTxtToTmx", None, "≤ 10 ms")
    bench_row("Shipped map .tmx → .txt", v, "BM_ConvertTmxToTxt", None, "≤ 10 ms")
    bench_row("Shipped map .txt → .tmj", v, "BM_ConvertTxtToTmj", None, "≤ 10 ms")
    bench_row("Shipped map .tmj → .txt", v, "BM_ConvertTmjToTxt", None, "≤ 10 ms")
    rows.append(("**Editor, one program: canvas_build_bench**", "", "", "", "", ""))
    c = "canvas_build_bench"
    bench_row("Floor: the canvas's 900 files", c, "BM_FloorCanvas", "BM_FloorCanvas")
    bench_row("Canvas load: 450 cells, progress drawn once a frame, tool window", c, "BM_CanvasLoad",
              "BM_FloorCanvas", "≤ 0.8 (wall, 2 cores)")

    rows.append(("**Editing in the editor, one program: editor_edit_bench** (budget: one 16 ms frame per gesture,"
                 " 2 ms of the interface thread per recovery write)", "", "", "", "", ""))
    e = "editor_edit_bench"
    bench_row("Stroke over 25 cells (one step)", e, "BM_Stroke25Cells", None, "≤ 16 ms")
    bench_row("Fill of all 450 cells", e, "BM_Fill450Cells", None, "≤ 16 ms")
    bench_row("Undo of that fill", e, "BM_UndoFill450Cells", None, "≤ 16 ms")
    bench_row("Redo of that fill", e, "BM_RedoFill450Cells", None, "≤ 16 ms")
    bench_row("25 × 18 stamp put down (both layers, one step)", e, "BM_Stamp25x18", None, "≤ 16 ms")
    bench_row("Undo of that stamp", e, "BM_UndoStamp25x18", None, "≤ 16 ms")
    bench_row("Rectangle over the whole map", e, "BM_RectangleWholeMap", None, "≤ 16 ms")
    bench_row("Undo of that rectangle", e, "BM_UndoRectangleWholeMap", None, "≤ 16 ms")
    bench_row("Recovery write, interface thread's part", e, "BM_RecoveryWriteStarted", None, "≤ 2 ms")
    bench_row("Recovery write, whole (on its own thread)", e, "BM_RecoveryWriteWhole", None, "")

    undo = os.path.join(results, "undo_memory_bench.json")
    if os.path.exists(undo):
        with open(undo) as f:
            runs = [r for r in json.load(f).get("benchmarks", []) if r.get("run_type", "iteration") == "iteration"]
        if runs:
            u = runs[0]
            rows.append(("**Undo history, 2 000 whole-map fills on the map document: undo_memory_bench**"
                         f" (one fresh process; {int(u['steps_kept'])} steps kept)", "", "", "", "", ""))
            rows.append(("RSS after the fills (before them)", f"{u['rss_after_fills_kib'] / 1024:.1f} MiB", "",
                         f"{u['rss_before_kib'] / 1024:.1f} MiB", "", ""))
            rows.append(("RSS after undoing them all", f"{u['rss_after_undos_kib'] / 1024:.1f} MiB", "", "", "", ""))
            rows.append(("Heap held per step kept", f"{u['heap_per_step_bytes'] / 1024:.1f} KiB", "", "", "",
                         "≈ 8 KiB"))

    rows.append(("**Palettes of n pictures each, one program: palette_growth_bench**", "", "", "", "", ""))
    p = "palette_growth_bench"
    per_picture = {}
    for n in (68, 1000, 10000):
        bench_row(f"Floor: the palettes' {2 * n + 1} files, n = {n}", p, f"BM_Floor/{n}", f"BM_Floor/{n}")
        bench_row(f"Tool window built, shown and painted, n = {n}", p, f"BM_Build/{n}", f"BM_Floor/{n}",
                  "≤ 1.5" if n >= 1000 else "")
        if p + f":BM_Build/{n}" in b:
            per_picture[n] = b[p + f":BM_Build/{n}"]["cpu_ms"] * 1000 / (2 * n + 1)
    if 1000 in per_picture and 10000 in per_picture:
        rows.append(("… CPU per picture, n = 1 000 and 10 000", f"{per_picture[10000]:.1f} µs", "",
                     f"n = 1 000: {per_picture[1000]:.1f} µs", ratio(per_picture[10000], per_picture[1000]),
                     "≤ 1.3"))
    for n in (68, 1000, 10000):
        bench_row(f"One scroll step of the background palette painted, n = {n}", p, f"BM_Scroll/{n}", None,
                  "≤ 16 ms")
    bench_row("Floor: both trees' 40000 picture files read, nothing decoded, n = 10000", p,
              "BM_PictureFilesFloor/10000", "BM_PictureFilesFloor/10000")
    bench_row("Window \"图片与规则\" opened (both trees read), shown and painted, n = 10000", p,
              "BM_PictureWindow/10000", "BM_PictureFilesFloor/10000", "≤ 1 s")

    rows.append(("**Field reader, 32 MiB generated map file**", "", "", "", "", ""))
    f = "field_reader_bench:"
    if f + "BM_FieldReader" in b and f + "BM_MemchrScan" in b:
        fr = b[f + "BM_FieldReader"]["bytes_per_second"] / 1e6
        mc = b[f + "BM_MemchrScan"]["bytes_per_second"] / 1e6
        rows.append(("FieldReader, every field", f"{fr:.0f} MB/s", ms(b[f + "BM_FieldReader"]["cpu_ms"]),
                     f"memchr scan {mc:.0f} MB/s", f"{mc / fr:.2f} × slower", ""))

    rows.append(("**The map check, one program: map_check_bench** (shipped editor and game trees)", "", "", "", "",
                 ""))
    c = "map_check_bench"
    bench_row("One map (shipped map 44), trees read beforehand", c, "BM_CheckOneMap", None, "< 5 ms")
    bench_row("One map, reading the trees included", c, "BM_CheckOneMapWithTrees", None, "< 5 ms")
    bench_row("1 000 map files, in one process", c, "BM_Check1000Files", None, "< 1 s")
    bench_row("1 000 map files, `mapsmith --check` (process start included)", c, "BM_CheckProgram1000Files", None,
              "< 1 s")

    rows.append(("**Whole program, Xvfb 800 × 600**", "", "", "", "", ""))
    g = startup["wanderer"]
    m = startup["minimal_window"]
    if g and m:
        g_ms = statistics.median(x[0] for x in g)
        m_ms = statistics.median(x[0] for x in m)
        g_kib = statistics.median(x[1] for x in g)
        m_kib = statistics.median(x[1] for x in m)
        rows.append((f"Start-up, exec to first painted frame of the start menu ({len(g)} runs)",
                     ms(g_ms), "", f"minimal window {ms(m_ms)}", ratio(g_ms, m_ms), "≤ 1.2"))
        rows.append(("Peak RSS at start-up", f"{g_kib / 1024:.1f} MiB", "",
                     f"minimal window {m_kib / 1024:.1f} MiB", ratio(g_kib, m_kib), "≤ 1.3"))

    def session_median(subject, key):
        values = [float(s[key]) for s in sessions[subject] if key in s]
        return statistics.median(values) if values else None

    gs = session_median("game", "session-peak-rss-kib")
    ms_ = session_median("minimal", "session-peak-rss-kib")
    if gs and ms_:
        rows.append(("Peak RSS, whole session (menu, story, map, 12 s walk)", f"{gs / 1024:.1f} MiB", "",
                     f"minimal window {ms_ / 1024:.1f} MiB", ratio(gs, ms_), "≤ 1.3"))
    ts = session_median("minimal-text", "session-peak-rss-kib")
    if gs and ts:
        rows.append(("… the same against a minimal window that also draws two lines of Chinese",
                     f"{gs / 1024:.1f} MiB", "", f"minimal window + text {ts / 1024:.1f} MiB",
                     ratio(gs, ts), ""))
    gw = session_median("game", "walk-cpu-percent")
    mw = session_median("minimal", "walk-cpu-percent")
    moved = all(s.get("moved") == "yes" for s in sessions["game"] + sessions["minimal"] + sessions["minimal-text"])
    def spread(subject, key):
        values = [float(s[key]) for s in sessions[subject] if key in s]
        return f"{min(values):.2f} to {max(values):.2f} %" if values else ""

    if gw is not None and mw is not None:
        rows.append((f"Walking, CPU of one core (keys held; {len(sessions['game'])} sessions"
                     + ("" if moved else "; NOT ALL MOVED") + ")",
                     f"{gw:.2f} %", spread("game", "walk-cpu-percent"),
                     f"minimal --walk-frames {mw:.2f} % ({spread('minimal', 'walk-cpu-percent')})", "—", "< 2 %"))
    g2 = session_median("game2x", "walk-cpu-percent")
    if gw is not None and g2 is not None:
        moved2 = all(s.get("moved") == "yes" for s in sessions["game2x"])
        rows.append((f"Walking at 2×, Xvfb 1600 × 1200 without an 800 × 600 mode ({len(sessions['game2x'])} sessions"
                     + ("" if moved2 else "; NOT ALL MOVED") + ")",
                     f"{g2:.2f} %", spread("game2x", "walk-cpu-percent"), f"at 1× (above) {gw:.2f} %",
                     ratio(g2, gw), "≤ 1.2"))
    tw = session_median("minimal-text", "walk-cpu-percent")
    if tw is not None:
        rows.append(("… the reference that also shows two lines of Chinese, same frames", f"{tw:.2f} %",
                     spread("minimal-text", "walk-cpu-percent"), "", "", ""))
    if gw is not None and tw is not None:
        rows.append(("Walking, the game against that text reference (medians above)", f"{gw:.2f} %", "",
                     f"minimal --walk-frames --text {tw:.2f} %", ratio(gw, tw), "≤ 1.0"))
    gx = session_median("game", "xvfb-walk-cpu-percent")
    if gx is not None:
        rows.append(("… the X server's CPU meanwhile", f"{gx:.2f} %", "", "", "", ""))
    w = "walk_bench:"
    if w + "BM_Walk" in b and b[w + "BM_Walk"]["cpu_percent"] is not None:
        rows.append(("Walking offscreen (walk_bench, no window system)",
                     f"{b[w + 'BM_Walk']['cpu_percent']:.2f} %", "", "", "", ""))
    if w + "BM_WalkWithFewerCells" in b and b[w + "BM_WalkWithFewerCells"]["cpu_percent"] is not None:
        rows.append(("… the same with 600 of the 900 cells hidden",
                     f"{b[w + 'BM_WalkWithFewerCells']['cpu_percent']:.2f} %", "", "", "", ""))
    # The same walking work with time taken out: 100 ticks of the two
    # timers' handlers, each followed by its paint, offscreen, CPU time.
    if w + "BM_WalkTicks" in b:
        game_ticks = b[w + "BM_WalkTicks"]
        for ref_name, label in (("BM_ReferenceTicks", "minimal --walk-frames"),
                                ("BM_ReferenceTextTicks", "minimal --walk-frames --text")):
            if w + ref_name not in b:
                continue
            ref = b[w + ref_name]
            rows.append((f"Walking offscreen, 100 ticks called one by one, against {label}",
                         ms(game_ticks["real_ms"]), ms(game_ticks["cpu_ms"]),
                         f"{ms(ref['real_ms'])} / {ms(ref['cpu_ms'])}",
                         f"{game_ticks['real_ms'] / ref['real_ms']:.2f} / {game_ticks['cpu_ms'] / ref['cpu_ms']:.2f}",
                         "≤ 1.0"))
    gi = session_median("game", "idle-cpu-percent")
    if gi is not None:
        rows.append(("Idle on the map screen, CPU (10 s, no input)", f"{gi:.2f} %", "", "", "", "0 %"))

    m_peer, t_peer = peer["mapsmith"], peer["tiled"]
    if m_peer and t_peer:
        rows.append((f"**The editor against its peer (tiled), Xvfb, {len(m_peer)} alternating runs**",
                     "", "", "", "", ""))
        m_ms = statistics.median(x[0] for x in m_peer)
        t_ms = statistics.median(x[0] for x in t_peer)
        m_kib = statistics.median(x[1] for x in m_peer)
        t_kib = statistics.median(x[1] for x in t_peer)
        rows.append(("mapsmith: exec → splash drawn, plus click → canvas and tool window drawn", ms(m_ms), "",
                     f"tiled, exec → map and tile sets drawn: {ms(t_ms)}", ratio(m_ms, t_ms), "≤ 0.35"))
        rows.append(("Peak RSS, mapsmith (shipped palettes)", f"{m_kib / 1024:.1f} MiB", "",
                     f"tiled {t_kib / 1024:.1f} MiB", ratio(m_kib, t_kib), "≤ 0.3"))
        if ts:
            rows.append(("… the same against the minimal window that draws two lines of Chinese",
                         f"{m_kib / 1024:.1f} MiB", "", f"minimal window + text {ts / 1024:.1f} MiB",
                         ratio(m_kib, ts), "≤ 1.3"))
    if growth:
        rows.append(("**Palettes of n pictures each, whole editor under Xvfb (click → canvas and tool window"
                     " drawn)**", "", "", "", "", ""))
        base = growth.get(68)
        for n in sorted(growth):
            g_ms = statistics.median(x[0] for x in growth[n])
            g_kib = statistics.median(x[1] for x in growth[n])
            ref = ""
            if base and n != 68:
                b_ms = statistics.median(x[0] for x in base)
                b_kib = statistics.median(x[1] for x in base)
                extra = 2 * (n - 68)
                ref = (f"beyond n = 68: {(g_ms - b_ms) * 1000 / extra:.1f} µs and "
                       f"{(g_kib - b_kib) / extra:.1f} KiB per picture")
            rows.append((f"n = {n} ({len(growth[n])} runs): time; peak RSS", ms(g_ms), f"{g_kib / 1024:.1f} MiB",
                         ref, "", ""))

    lines = [BEGIN, "", "Measured on: " + "; ".join(machine) + ".", "",
             "| Measure | Median (wall) | CPU | Reference (wall / CPU) | Ratio (wall / CPU) | Target |",
             "|---|---|---|---|---|---|"]
    for row in rows:
        lines.append("| " + " | ".join(row) + " |")
    lines += ["", END]
    table = "\n".join(lines)

    text = open(readme).read() if os.path.exists(readme) else ""
    if BEGIN in text and END in text:
        before = text.split(BEGIN)[0]
        after = text.split(END, 1)[1]
        text = before + table + after
    else:
        text = text + "\n" + table + "\n"
    with open(readme, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
