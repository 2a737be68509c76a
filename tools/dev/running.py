def add_options(parser):
    pass


def main(options):
    pass
