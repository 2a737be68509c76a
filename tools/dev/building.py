"""Configures and builds the stages that CMakeLists.txt describes."""

import os
import subprocess

import sources
from common import BUILD, JOBS, ROOT, run

STAGES = ["tools", "firmware", "host", "fuzz", "bench"]


def _environment():
    return {
        **os.environ,
        # With paths made relative, all checkouts on a machine share one compiler cache.
        "CCACHE_BASEDIR": str(ROOT),
        "CCACHE_NOHASHDIR": "1",
        # For the precompiled header.
        "CCACHE_SLOPPINESS": "pch_defines,time_macros",
        "CCACHE_PCH_EXTSUM": "1",
        "CCACHE_DEPEND": "1",
    }


def _build_stage(stage, targets=(), folder=None, options=()):
    folder = folder or BUILD / stage
    if not (folder / "build.ninja").exists():
        run("cmake", "-G", "Ninja", "-S", ROOT, "-B", folder, f"-DVORN_STAGE={stage}",
            f"-DVORN_SOURCES={sources.SOURCES}", *options, stdout=subprocess.DEVNULL)
    quiet = [] if os.isatty(1) else ["--quiet"]
    run("ninja", "-C", folder, f"-j{JOBS}", "-k5", *quiet, *targets, env=_environment(),
        failure=f"the {stage} build failed; its messages are above")


def build(*stages, targets=()):
    """Every stage stands on the tools stage. `targets` narrows the stages named."""
    sources.fetch_missing()
    if "tools" not in stages:
        _build_stage("tools")
    for stage in stages:
        _build_stage(stage, targets)


PROFILE_FIRMWARE = BUILD / "firmware-profile"


def build_profile_firmware():
    """The firmware stage once more, counting where its time goes (see platform/hardware/profile.h),
    in a folder of its own."""
    sources.fetch_missing()
    _build_stage("tools")
    _build_stage("firmware", folder=PROFILE_FIRMWARE, options=["-DVORN_PROFILE=ON"])
