"""The setup driver's entry on the machine's own firmware."""

SETUP_DATA = "FE612B72-203C-47B1-8560-A66D946EB371"


def test_the_firmware_dispatches_the_driver_which_publishes_its_protocols(machine):
    machine.boot_into("driver_start")
    machine.power_on()
    assert machine.wait_for_serial(r"dispatched from the volume: (\d)\.")[1] == "1"
    sections = machine.wait_for_serial(r"free-form sections: (.+)\.")[1].split()
    assert sections.index(SETUP_DATA) > 0, "the setup data should be found behind another section"
    assert "en-US" in machine.wait_for_serial(r"own strings in: (.+)\.")[1].split()
    protocols = machine.wait_for_serial(r"protocols: (.+)\.")[1]
    assert protocols == "post flow 1, form browser 1, bgrt 1"
