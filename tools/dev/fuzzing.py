"""./dev fuzz"""

import os
import subprocess
from concurrent.futures import ThreadPoolExecutor

import building
from common import BUILD, JOBS, ROOT, Failure, say

FUZZERS = ROOT / "tests/fuzz"


def add_options(parser):
    parser.add_argument("names", nargs="*", help="only these fuzzers")
    parser.add_argument("--seconds", type=int, default=60, help="for each fuzzer (default 60)")


def _survives(name, seconds):
    work = BUILD / "fuzz/runs" / name
    corpus, kept, log = work / "corpus", FUZZERS / "corpus" / name, work / "log.txt"
    corpus.mkdir(parents=True, exist_ok=True)
    with open(log, "w") as output:
        result = subprocess.run(
            [BUILD / "fuzz" / f"{name}_fuzzer", corpus, *([kept] if kept.exists() else []),
             f"-max_total_time={seconds}", "-timeout=10", f"-artifact_prefix={work}/"],
            stdout=output, stderr=output, env={**os.environ, "VORN_FUZZ_CORPUS": str(corpus)})
    last_line = log.read_text(errors="replace").splitlines()[-1]
    say(f"{name}: {last_line if result.returncode == 0 else f'FAILED, see {log}'}")
    return result.returncode == 0


def main(options):
    known = sorted(path.stem.removesuffix("_fuzzer") for path in FUZZERS.glob("*_fuzzer.cpp"))
    names = options.names or known
    if not set(names) <= set(known):
        raise Failure("the fuzzers are: " + ", ".join(known))
    building.build("fuzz", targets=[f"{name}_fuzzer" for name in names])
    with ThreadPoolExecutor(JOBS) as pool:
        if not all(list(pool.map(lambda name: _survives(name, options.seconds), names))):
            raise Failure("mend the fault, and keep its input in tests/fuzz/corpus/<fuzzer>")
