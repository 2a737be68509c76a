"""The two loaders that the boot tests give the disk and the stick, and the marks they leave on the
serial line."""

DISK_MARK = "boot mark: loader started"  # It switches the machine off.
STICK_MARK = "stick mark: loader started"  # It returns, and the boot goes on.


def give_both_loaders(machine):
    """Each as its medium's removable loader, so that both are boot options."""
    machine.boot_into("boot_mark")
    machine.boot_into("stick_mark", machine.stick)


def assert_the_stick_booted_first(machine, what="the stick"):
    """Waits for the disk's loader, which ends the run, and looks at what came before it."""
    machine.wait_for_serial(DISK_MARK)
    serial = machine.serial()
    assert serial.index(STICK_MARK) < serial.index(DISK_MARK), f"{what} was not booted first"
