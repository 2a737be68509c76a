"""The tables that the engine builds from forms that nobody here wrote."""
import re


def test_every_accepted_form_set_of_the_machine_becomes_pages(machine):
    machine.boot_into("ovmf_forms")
    machine.power_on()
    done = machine.wait_for_serial(r"forms: (\w+)\.")
    assert done[1] == "EFI_SUCCESS"
    report = machine.serial()[:done.end()]

    form_sets = re.findall(r"form set \[(.*)\]: accepted (\d), pages (\d+)", report)
    accepted = [(title, int(pages)) for title, is_accepted, pages in form_sets if is_accepted == "1"]
    assert len(accepted) >= 8, form_sets
    assert [title for title, pages in accepted if pages == 0] == []
    assert all(int(pages) == 0 for _, is_accepted, pages in form_sets if is_accepted == "0")
    assert "form set without a header" not in report
    assert "wrong refs: 0" in report
