#!/usr/bin/env python3
"""quillmora-cli's campaign options side by side with the Python a power user would write.

Three keyword lists (regions, products, modifiers; many words extend another: 北京, 北京市;
手机, 手机壳, 手机价格), joined with a blank, each phrase written as broad, phrase and exact
match, phrases of more than --max-chars characters and those holding one of 1,000 excluded
words left out and written to a rejects file with their reason. The Python peer does the same
with itertools.product, dict.fromkeys and the filters; both must write the same two files.

    bench/compare-campaign.py [--cli PATH] [--words 200] [--runs 3]
"""

import argparse
import importlib.util
import os
import random
import statistics
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("compare", os.path.join(HERE, "compare-python.py"))
compare = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(compare)

PEER = r"""
import itertools, sys
def words(path):
    with open(path, 'rb') as f:
        return list(dict.fromkeys(w for w in f.read().split(b'\r\n') if w))
*list_files, exclude_file, out_file, rejects_file, max_chars = sys.argv[1:]
lists = [words(p) for p in list_files]
excluded = words(exclude_file)
excluded_set = set(excluded)
lengths = sorted({len(w) for w in excluded}, reverse=True)
max_chars = int(max_chars)
phrases = dict.fromkeys(b' '.join(c) for c in itertools.product(*lists))
out, rejects = [], []
for p in phrases:
    n = len(p)
    starts, i = [], 0
    while i < n:
        starts.append(i)
        i += 1 if p[i] < 0x80 else 2
    if len(starts) > max_chars:
        rejects.append(p + b'\ttoo-long\r\n')
        continue
    bounds = set(starts)
    bounds.add(n)
    hit = None
    for e in starts[1:] + [n]:
        for length in lengths:
            s = e - length
            if s >= 0 and s in bounds and p[s:e] in excluded_set:
                hit = p[s:e]
                break
        if hit:
            break
    if hit:
        rejects.append(p + b'\texcluded:' + hit + b'\r\n')
        continue
    out.append(b'%s\r\n"%s"\r\n[%s]\r\n' % (p, p, p))
with open(out_file, 'wb') as f:
    f.write(b''.join(out))
with open(rejects_file, 'wb') as f:
    f.write(b''.join(rejects))
"""


def campaign_lists(n, rng):
    """Regions (cities and 城市 + 市/本地/...), products (products and product + modifier) and
    modifiers (modifiers and two modifiers), n of each, shuffled."""
    def grow(base, longer):
        words = list(dict.fromkeys(w.encode("gbk") for w in base))[:n]
        seen = set(words)
        while len(words) < n:
            word = longer().encode("gbk")
            if word not in seen:
                seen.add(word)
                words.append(word)
        rng.shuffle(words)
        return words
    c, p, m = compare.CITIES, compare.PRODUCTS, compare.MODIFIERS
    regions = grow(c, lambda: rng.choice(c) + rng.choice(compare.PLACE_SUFFIXES + p[:10]))
    products = grow(p, lambda: rng.choice(p) + rng.choice(m))
    modifiers = grow(m, lambda: rng.choice(m) + rng.choice(m))
    return [regions, products, modifiers]


def exclusions(count, rng):
    """A few words that campaigns keep out and that the lists hold, the rest brand-like words
    of two or three characters that mostly occur nowhere."""
    kept_out = [w.encode("gbk") for w in "二手 加盟 招聘 便宜 十大 批发 厂家 维修".split()]
    return compare.distinct(count, lambda words: kept_out[len(words)] if len(words) < len(
        kept_out) else compare.chinese(rng, rng.randint(2, 3)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--cli", default=os.path.join(HERE, "..", "build", "linux", "cli",
                                                      "quillmora-cli"))
    parser.add_argument("--words", type=int, default=200, help="words in each list")
    parser.add_argument("--exclusions", type=int, default=1000)
    parser.add_argument("--max-chars", type=int, default=14)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    rng = random.Random(20261212)
    lists = campaign_lists(args.words, rng)
    with tempfile.TemporaryDirectory(prefix="quillmora-campaign-") as folder:
        files = []
        for k, words in enumerate(lists + [exclusions(args.exclusions, rng)]):
            files.append(os.path.join(folder, f"list{k}.txt"))
            with open(files[-1], "wb") as f:
                f.write(b"".join(w + b"\r\n" for w in words))
        out = {who: os.path.join(folder, who + ".txt") for who in ("cli", "peer")}
        rejects = {who: os.path.join(folder, who + "-rejects.txt") for who in ("cli", "peer")}
        cli = [args.cli]
        for path in files[:-1]:
            cli += ["--list", path]
        cli += ["--join", " ", "--match", "broad,phrase,exact", "--max-chars",
                str(args.max_chars), "--exclude", files[-1], "--rejects", rejects["cli"]]
        count = cli + ["--count"]
        # The limit alone, without exclusions: the forecast needs no phrase then.
        limited = cli[:cli.index("--exclude")]
        limited_count = limited + ["--count"]
        peer = [sys.executable, "-c", PEER] + files + [out["peer"], rejects["peer"],
                                                       str(args.max_chars)]
        times = {"cli": [], "peer": [], "count": [], "limited": [], "limited-count": []}
        peak = 0
        for _ in range(args.runs):
            for who, command, stdout in (("cli", cli, True), ("count", count, True),
                                         ("limited", limited, True),
                                         ("limited-count", limited_count, True),
                                         ("peer", peer, False)):
                target = {"count": os.path.join(folder, "count.txt"),
                          "limited": os.path.join(folder, "limited.txt"),
                          "limited-count": os.path.join(folder, "limited-count.txt")}.get(
                              who, out.get(who))
                wall, _, most = compare.timed(command, target, stdout)
                times[who].append(wall)
                if who == "cli":
                    peak = max(peak, most)
        same = all(compare.same_bytes(a["cli"], a["peer"]) for a in (out, rejects))
        # The forecast's bytes are those of the run's phrase file.
        for run, forecast in (("limited.txt", "limited-count.txt"), (out["cli"], "count.txt")):
            with open(os.path.join(folder, forecast)) as f:
                told = int(f.read().split("bytes:")[1])
            same = same and told == os.path.getsize(os.path.join(folder, run))
        size = os.path.getsize(out["cli"])
        print(f"== campaign: {' x '.join(str(len(w)) for w in lists)} keywords "
              f"(words extending another: "
              f"{', '.join(f'{compare.extending_share(w):.0%}' for w in lists)}), "
              f"{args.exclusions} exclusions, --max-chars {args.max_chars}, three match types; "
              f"phrase file {size / 2**20:.1f} MiB")
        with open(os.path.join(folder, "count.txt")) as f:
            print("   forecast      " + f.read().replace("\n", "  "))
        print(f"   quillmora-cli {compare.span(times['cli'])}, peak {peak / 1024:.1f} MiB")
        print(f"   --count       {compare.span(times['count'])}")
        with open(os.path.join(folder, "limited-count.txt")) as f:
            print("   without the exclusions, forecast  " + f.read().replace("\n", "  "))
        print(f"   without the exclusions, run       {compare.span(times['limited'])}")
        print(f"   without the exclusions, --count   {compare.span(times['limited-count'])}")
        print(f"   python        {compare.span(times['peer'])}")
        ratios = [p / c for p, c in zip(times["peer"], times["cli"])]
        print(f"   python / cli  {statistics.median(ratios):.1f} x ({min(ratios):.1f} to "
              f"{max(ratios):.1f})")
        print(f"   outputs       {'identical' if same else 'DIFFERENT'}", flush=True)
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
