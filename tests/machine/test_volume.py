"""What the build makes, as readers that nobody here wrote see it."""

import shutil
import subprocess

import qemu


def test_an_independent_parser_reads_the_volume_without_complaint(tmp_path):
    volume = shutil.copy(qemu.built("board.fv"), tmp_path)
    result = subprocess.run(["UEFIExtract", volume, "report"], capture_output=True, text=True)
    assert (result.returncode, result.stdout + result.stderr) == (0, "")
    report = (tmp_path / "board.fv.report.txt").read_text()
    assert "7A93E5C1-2B6D-4F08-9C47-5C3D7E91A264" in report or "| setup" in report
    assert "PE32 image" in report


def test_the_driver_is_a_small_boot_service_driver():
    image = qemu.built("setup.efi")
    headers = subprocess.check_output(["x86_64-w64-mingw32-objdump", "-p", image], text=True)
    assert "EFI boot service driver" in headers
    assert image.stat().st_size <= 2.5 * 1024 * 1024
