"""What the test scripts that run our programs share: checks that count their failures,
and a program of either build, run natively or through $VELD_WINE_RUN under Wine."""
import os
import subprocess

failures = 0


def check(what, expected, got):
    """Counts and prints a failed check; the scripts exit with the count."""
    global failures
    if expected != got:
        failures += 1
        print(f"FAIL {what}: expected {expected!r}, got {got!r}")


class Program:
    """Under Wine, absolute Linux paths among the arguments become Z: paths, and the
    output is read as ANSI (code page 1252); the Linux program writes UTF-8."""

    def __init__(self, path, wine):
        self.command = [os.environ["VELD_WINE_RUN"], path] if wine else [path]
        self.wine = wine

    def path(self, linux_path):
        return "Z:" + linux_path.replace("/", "\\") if self.wine else linux_path

    def run(self, *args):
        """The exit status, the standard output and the error stream, as text."""
        converted = [self.path(a) if a.startswith("/") else a for a in args]
        done = subprocess.run(self.command + converted, capture_output=True)
        encoding = "cp1252" if self.wine else "utf-8"
        return done.returncode, done.stdout.decode(encoding, "replace"), done.stderr.decode(encoding, "replace")
