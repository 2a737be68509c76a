"""The engine on forms with what the machine's own drivers have none of, in the machine's own HII
database and configuration routing."""


def test_a_driver_with_every_kind_of_storage_and_condition_is_read_and_saved(machine):
    machine.boot_into("sample_driver")
    machine.power_on()
    done = machine.wait_for_serial(r"sample driver: (\w+)\.")
    report = machine.serial()[:done.end()]
    assert done[1] == "EFI_SUCCESS", report
    for line in ["named: 5", "rule: automatic 3, off 0", "check: too high 4, fine 0",
                 "refresh: 10", "map: standard 1, read 42",
                 "device refs: to the map 1, elsewhere stays 1",
                 "stored: limit 100, speed [0007]"]:
        assert line in report, report
