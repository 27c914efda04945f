#!/usr/bin/env python3
"""quillmora-cli side by side with the Python a power user would write.

For each shape of word lists: writes the main-word and long-tail files, runs quillmora-cli and
the Python peer files-in-file-out, checks that both wrote the same bytes, and prints their times
(median and range over the runs), the ratio in the same run and the CLI's peak memory. Sequential
shapes also run a program that only reads, joins every pair and writes (no duplicate test at
all), the floor the CLI is held against; with --baseline another build of the CLI (the one
before a change) runs beside it on the same files and must write the same bytes.

    bench/compare-python.py [--cli PATH] [--limit PATH] [--baseline PATH]
                            [--words 2000] [--runs 3] [SHAPE ...]

Sizes follow --words (2,000 gives the figures in the README): the 5,000 x 5,000 shape is 2.5 x
that, the chains half of it, the Random run 500 x and 20 x it, the import 5,000 x it in lines.
"""

import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

# The Sequential peer: the phrases of every pair in order, the first of equal ones kept.
SEQUENTIAL_PEER = r"""
import itertools, sys
def words(path):
    with open(path, 'rb') as f:
        return list(dict.fromkeys(w for w in f.read().split(b'\r\n') if w))
main, tail = words(sys.argv[1]), words(sys.argv[2])
if sys.argv[4] == 'main-first':
    phrases = dict.fromkeys(m + t for m, t in itertools.product(main, tail))
else:
    phrases = dict.fromkeys(t + m for m, t in itertools.product(main, tail))
with open(sys.argv[3], 'wb') as f:
    f.write(b''.join(p + b'\r\n' for p in phrases))
"""

# The Random peer: the program's generator (a 32-bit linear congruential one, 15-bit output)
# seeded with the seed, one draw a main word.
RANDOM_PEER = r"""
import sys
def words(path):
    with open(path, 'rb') as f:
        return list(dict.fromkeys(w for w in f.read().split(b'\r\n') if w))
main, tail = words(sys.argv[1]), words(sys.argv[2])
state = int(sys.argv[4])
top = len(tail) - 1
phrases = {}
for m in main:
    r = 0
    if top > 0:
        state = (state * 214013 + 2531011) & 0xFFFFFFFF
        r = ((state >> 16) & 0x7FFF) % (top + 1)
    t = tail[r] if tail else b''
    phrases.setdefault(m + t if sys.argv[5] == 'main-first' else t + m)
with open(sys.argv[3], 'wb') as f:
    f.write(b''.join(p + b'\r\n' for p in phrases if p))
"""

# The import peer: a word file's distinct words in order.
IMPORT_PEER = r"""
import sys
with open(sys.argv[1], 'rb') as f:
    words = dict.fromkeys(w for w in f.read().split(b'\r\n') if w)
with open(sys.argv[3], 'wb') as f:
    f.write(b''.join(w + b'\r\n' for w in words))
"""


def chinese(rng, n):
    return bytes(b for _ in range(n) for b in (rng.randint(0xB0, 0xD6), rng.randint(0xA1, 0xFE)))


def distinct(count, make):
    words, seen = [], set()
    while len(words) < count:
        word = make(words)
        if word not in seen:
            seen.add(word)
            words.append(word)
    return words


def mixed_words(count, rng):
    """GBK words of 2 to 6 characters, one in ten ASCII, 15 % extending an earlier word."""
    def make(words):
        roll = rng.random()
        if words and roll < 0.15:
            return rng.choice(words) + chinese(rng, rng.randint(1, 2))
        if roll < 0.25:
            return bytes(rng.randint(0x61, 0x7A) for _ in range(rng.randint(3, 10)))
        return chinese(rng, rng.randint(2, 6))
    return distinct(count, make)


def fixed_words(count, rng):
    """GBK words of exactly three characters: none extends another."""
    return distinct(count, lambda words: chinese(rng, 3))


def numbered_words(count, stem):
    """主0, 主1, ... : 主1 is a prefix of 主10 to 主19, 主100 to 主199 and so on."""
    return [stem.encode("gbk") + str(i).encode() for i in range(count)]


CITIES = ("北京 上海 广州 深圳 杭州 南京 苏州 成都 重庆 武汉 西安 天津 长沙 郑州 青岛 厦门 "
          "宁波 无锡 合肥 福州 济南 大连 沈阳 昆明 南宁 贵阳 南昌 石家庄 太原 哈尔滨 长春 "
          "兰州 海口 三亚 珠海 佛山 东莞 温州 绍兴 嘉兴 烟台 潍坊 徐州 常州 扬州 洛阳").split()
PLACE_SUFFIXES = "市 本地 地区 周边 附近".split()
PRODUCTS = ("手机 手机壳 手机膜 电脑 笔记本 笔记本电脑 平板 耳机 蓝牙耳机 空调 冰箱 洗衣机 热水器 "
            "装修 装修公司 二手车 二手房 租房 旅游 旅游攻略 酒店 民宿 婚纱 婚纱摄影 英语 英语培训 "
            "驾校 健身 健身房 美容 美容院 月嫂 保洁 搬家 搬家公司 鲜花 蛋糕 火锅 烤肉 家具 "
            "沙发 床垫 窗帘 地板 瓷砖 门窗 灯具").split()
MODIFIERS = ("价格 多少钱 哪家好 推荐 排行榜 排名 图片 大全 攻略 团购 官网 电话 地址 维修 批发 "
             "厂家 品牌 报价 怎么样 便宜 最新 口碑 评价 优惠 套餐 加盟 招聘 培训 公司 哪里买 "
             "实体店 专卖店 旗舰店 2024 2025 十大 前十 好用 耐用").split()


def keyword_lists(count, rng):
    """Chinese city, product and modifier keywords as marketers' lists hold them: cities and
    products with their longer forms (北京, 北京市, 北京旅游, 北京旅游攻略; 手机, 手机壳) in the
    main list, modifiers and product + modifier in the long-tail list, so that about 40 % of
    the words extend another and some pairs give the same phrase (北京 + 旅游攻略 and 北京旅游 +
    攻略; long-tail first, 价格 + 便宜手机 and 价格便宜 + 手机)."""
    def main_word(words):
        roll = rng.random()
        city, product = rng.choice(CITIES), rng.choice(PRODUCTS)
        if roll < 0.25:
            return (city + product).encode("gbk")
        if roll < 0.30:
            return (city + rng.choice(PLACE_SUFFIXES) + product).encode("gbk")
        if roll < 0.37:
            return (product + rng.choice(MODIFIERS)).encode("gbk")
        if roll < 0.42:
            return (city + product + rng.choice(MODIFIERS)).encode("gbk")
        if roll < 0.47:
            return (rng.choice(MODIFIERS) + product).encode("gbk")
        # words that extend no other: names of shops and brands
        return chinese(rng, rng.randint(3, 5))

    def tail_word(words):
        roll = rng.random()
        if roll < 0.30:
            return rng.choice(MODIFIERS).encode("gbk")
        if roll < 0.45:
            return (rng.choice(PRODUCTS) + rng.choice(MODIFIERS)).encode("gbk")
        if roll < 0.55:
            return (rng.choice(MODIFIERS) + rng.choice(MODIFIERS)).encode("gbk")
        return chinese(rng, rng.randint(2, 4))

    base = [w.encode("gbk") for w in CITIES + PRODUCTS]
    main = distinct(count, lambda words: base[len(words)] if len(words) < min(count, len(base))
                    else main_word(words))
    tail = distinct(count, lambda words: MODIFIERS[len(words)].encode("gbk")
                    if len(words) < min(count, len(MODIFIERS)) else tail_word(words))
    rng.shuffle(main)
    rng.shuffle(tail)
    return main, tail


def extending_share(words):
    """How many words extend another word of the same list."""
    ordered = sorted(words)
    stack, extending = [], 0
    for w in ordered:
        while stack and not w.startswith(stack[-1]):
            stack.pop()
        extending += bool(stack)
        stack.append(w)
    return extending / max(1, len(words))


class Shape:
    def __init__(self, name, description, main, tail, kind="sequential", order="main-first",
                 seed=None, aim=None):
        self.name, self.description = name, description
        self.main, self.tail = main, tail
        self.kind, self.order, self.seed, self.aim = kind, order, seed, aim

    def cli_arguments(self, main_file, tail_file):
        arguments = ["--main", main_file]
        if self.kind != "import":
            arguments += ["--tail", tail_file, "--order", self.order]
        if self.kind == "random":
            arguments += ["--mode", "random", "--seed", str(self.seed)]
        if self.kind == "import":
            arguments += ["--mode", "random", "--seed", "1"]  # no long-tail list: each word alone
        return arguments

    def peer_arguments(self, main_file, tail_file, out):
        if self.kind == "sequential":
            return ["-c", SEQUENTIAL_PEER, main_file, tail_file, out, self.order]
        if self.kind == "random":
            return ["-c", RANDOM_PEER, main_file, tail_file, out, str(self.seed), self.order]
        return ["-c", IMPORT_PEER, main_file, tail_file, out]


def make_shapes(n, rng):
    keywords_main, keywords_tail = keyword_lists(n, rng)
    mixed_tail = mixed_words(n, rng)
    shapes = [
        Shape("fixed", f"{n} x {n}, words of three characters, none extends another",
              fixed_words(n, rng), fixed_words(n, rng), aim="25x"),
        Shape("numbered", f"主0 ... 主{n - 1} x {n} mixed words",
              numbered_words(n, "主"), mixed_tail, aim="25x"),
        Shape("numbered-tail-first", f"the same, long-tail word first",
              numbered_words(n, "主"), mixed_tail, order="tail-first", aim="25x"),
        Shape("keywords", f"{n} x {n} city, product and modifier keywords",
              keywords_main, keywords_tail, aim="25x"),
        Shape("keywords-tail-first", "the same, long-tail word first",
              keywords_main, keywords_tail, order="tail-first", aim="25x"),
        Shape("mixed", f"{n} x {n} mixed words, 15 % extending another",
              mixed_words(n, rng), mixed_words(n, rng), aim="25x"),
    ]
    big = n * 5 // 2
    shapes.append(Shape("numbered-big", f"主0 ... 主{big - 1} x {big} mixed words",
                        numbered_words(big, "主"), mixed_words(big, rng), aim="7x time of numbered"))
    chain = max(2, n // 2)
    shapes.append(Shape("chains", f"a, aa, ... ({chain}) in both lists",
                        [b"a" * k for k in range(1, chain + 1)],
                        [b"a" * k for k in range(1, chain + 1)], aim="baseline"))
    one_byte = [b"x"] + [b"x" + w for w in mixed_words(n - 1, rng)]
    rng.shuffle(one_byte)
    shapes.append(Shape("one-byte-prefix", f"x and x + {n - 1} mixed words x {n} mixed words",
                        one_byte, mixed_words(n, rng), aim="baseline"))
    shapes.append(Shape("random", f"Random, {n * 500} x {n * 20} mixed words",
                        mixed_words(n * 500, rng), mixed_words(n * 20, rng), kind="random",
                        seed=20261211, aim="10x"))
    # Long keywords, about 20 bytes a line: 10 million lines make a file of 200 MB.
    distinct_words = distinct(n * 1000, lambda words: chinese(rng, rng.randint(6, 12)))
    lines = [distinct_words[rng.randrange(len(distinct_words))] for _ in range(n * 5000)]
    shapes.append(Shape("import", f"import of {n * 5000} lines, {n * 1000} distinct words, "
                        "written back once each", lines, [], kind="import", aim="8x"))
    return shapes


def timed(command, output, stdout=False):
    """Wall time, CPU time (user + system) and peak memory in KiB of one run that writes
    `output`, which is removed first: replacing a large file costs the freeing of its blocks.
    With `stdout` the command's standard output goes to the file. The peak is taken by GNU time
    where it is installed: a child of this process would count the pages of this process that
    it held before its exec."""
    if os.path.exists(output):
        os.remove(output)
    gnu_time = "/usr/bin/time"
    with tempfile.NamedTemporaryFile("r") as report, \
            open(output if stdout else os.devnull, "wb") as sink:
        wrapped = command
        if os.path.exists(gnu_time):
            wrapped = [gnu_time, "-f", "%M", "-o", report.name] + command
        start = time.perf_counter()
        child = subprocess.Popen(wrapped, stdout=sink)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.perf_counter() - start
        if os.waitstatus_to_exitcode(status) != 0:
            raise SystemExit(f"{command[0]} failed")
        measured = report.read().split()
        peak = int(measured[-1]) if measured else usage.ru_maxrss
    return wall, usage.ru_utime + usage.ru_stime, peak


def span(times):
    return f"{statistics.median(times):.3f} s ({min(times):.3f} to {max(times):.3f})"


def same_bytes(a, b):
    with open(a, "rb") as x, open(b, "rb") as y:
        return x.read() == y.read()


def compare(shape, args, folder):
    main_file = os.path.join(folder, "main.txt")
    tail_file = os.path.join(folder, "tail.txt")
    for path, words in ((main_file, shape.main), (tail_file, shape.tail)):
        with open(path, "wb") as f:
            f.write(b"".join(w + b"\r\n" for w in words))
    outputs = {who: os.path.join(folder, who + ".txt") for who in ("cli", "peer", "base", "limit")}
    # The CLI writes to standard output, into the file, as the peers write theirs: with -o it
    # would also flush the file to disk before it replaces the target.
    runners = [("cli", [args.cli] + shape.cli_arguments(main_file, tail_file), True),
               ("peer", [sys.executable] + shape.peer_arguments(main_file, tail_file,
                                                                 outputs["peer"]), False)]
    if args.baseline:
        runners.append(("base", [args.baseline] + shape.cli_arguments(main_file, tail_file), True))
    if shape.kind == "sequential" and args.limit and os.path.exists(args.limit):
        runners.append(("limit", [args.limit, main_file, tail_file, outputs["limit"],
                                  shape.order], False))
    results = {who: ([], [], 0) for who, _, _ in runners}
    # Interleaved, so that a busy moment of the machine falls on all of them alike.
    for _ in range(args.runs):
        for who, command, stdout in runners:
            wall, cpu, peak = timed(command, outputs[who], stdout)
            walls, cpus, most = results[who]
            results[who] = (walls + [wall], cpus + [cpu], max(most, peak))

    size = os.path.getsize(outputs["cli"])
    print(f"== {shape.name}: {shape.description}")
    if shape.kind != "import":
        print(f"   words extending another: main {extending_share(shape.main):.0%}, "
              f"long-tail {extending_share(shape.tail):.0%}; phrase file {size / 2**20:.1f} MiB")
    cli_walls, cli_cpus, cli_peak = results["cli"]
    peer_walls, _, _ = results["peer"]
    print(f"   quillmora-cli {span(cli_walls)}, CPU {span(cli_cpus)}, peak {cli_peak / 1024:.1f} MiB")
    print(f"   python        {span(peer_walls)}")
    ratios = [p / c for p, c in zip(peer_walls, cli_walls)]
    print(f"   python / cli  {statistics.median(ratios):.1f} x ({min(ratios):.1f} to {max(ratios):.1f})")
    same = same_bytes(outputs["cli"], outputs["peer"])
    if "limit" in results:
        limit_walls = results["limit"][0]
        ratios = [c / l for c, l in zip(cli_walls, limit_walls)]
        print(f"   limit         {span(limit_walls)}; cli / limit {statistics.median(ratios):.2f} "
              f"({min(ratios):.2f} to {max(ratios):.2f})")
    if "base" in results:
        base_walls, _, base_peak = results["base"]
        ratios = [c / b for c, b in zip(cli_walls, base_walls)]
        print(f"   baseline      {span(base_walls)}, peak {base_peak / 1024:.1f} MiB; cli / baseline "
              f"{statistics.median(ratios):.2f} ({min(ratios):.2f} to {max(ratios):.2f})")
        same = same and same_bytes(outputs["cli"], outputs["base"])
    print(f"   outputs       {'identical' if same else 'DIFFERENT'}", flush=True)
    for path in outputs.values():
        if os.path.exists(path):
            os.remove(path)
    return same, statistics.median(cli_walls)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    build = os.path.join(here, "..", "build", "linux")
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--cli", default=os.path.join(build, "cli", "quillmora-cli"))
    parser.add_argument("--limit", default=os.path.join(build, "bench", "quillmora_join_limit"),
                        help="the program that joins every pair with no duplicate test")
    parser.add_argument("--baseline", help="another quillmora-cli to run beside it")
    parser.add_argument("--words", type=int, default=2000, help="words in each list")
    parser.add_argument("--runs", type=int, default=3, help="runs of each")
    parser.add_argument("shapes", nargs="*", help="shapes to run (default: all)")
    args = parser.parse_args()

    shapes = make_shapes(args.words, random.Random(20261211))
    chosen = [s for s in shapes if not args.shapes or s.name in args.shapes]
    if not chosen:
        raise SystemExit("shapes: " + " ".join(s.name for s in shapes))
    all_same = True
    medians = {}
    with tempfile.TemporaryDirectory(prefix="quillmora-compare-") as folder:
        for shape in chosen:
            same, median = compare(shape, args, folder)
            all_same = all_same and same
            medians[shape.name] = median
    if "numbered" in medians and "numbered-big" in medians:
        print(f"numbered-big / numbered: {medians['numbered-big'] / medians['numbered']:.1f} x "
              "the time (of medians)")
    return 0 if all_same else 1


if __name__ == "__main__":
    sys.exit(main())
