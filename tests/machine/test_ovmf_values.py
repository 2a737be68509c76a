"""The engine's values, callbacks and saving, on forms and drivers that nobody here wrote."""


def test_the_settings_of_the_machines_own_drivers_can_be_edited_and_saved(machine):
    machine.boot_into("ovmf_values")
    machine.power_on()
    saved = machine.wait_for_serial(r"saved: (\w+)\.")
    first_run = machine.serial()[:saved.end()]

    assert saved[1] == "EFI_SUCCESS"
    for line in ["unchanged save: EFI_SUCCESS", "setup intact: 1", "unconfigured: dhcp 0 address 0",
                 "\nconfigured: dhcp 1 address 1", "automatic: dhcp 1 address 0"]:
        assert line in first_run

    chosen = machine.wait_for_serial(r"choosing: \[(.+)\]")[1]
    assert machine.wait_for_serial(r"resolution: \[(.+)\]")[1] != chosen
    assert machine.wait_for_serial(r"resolution: \[(.+)\]", saved.end())[1] == chosen
