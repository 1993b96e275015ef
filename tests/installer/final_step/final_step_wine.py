#!/usr/bin/env python3
"""The last step of an installation and of an uninstall under Wine, with the real shell
links, processes and registry, checked from outside: the .lnk files read by a parser
of their own below, the uninstall entry with `wine reg query`, the command it
registers started as Windows starts it.
Usage: final_step_wine.py DRIVER (final_step_driver.exe)."""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "support"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
from program_checks import Program, check  # noqa: E402
import program_checks  # noqa: E402
from installed_checks import link_target, registry_values  # noqa: E402

KEY = r"HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\VeldFinalCheck1.0"


def main():
    driver = Program(sys.argv[1], wine=True)
    wine_run = os.environ["VELD_WINE_RUN"]
    prefix = os.environ["VELD_WINEPREFIX"]

    def linux(windows_path):
        if windows_path[:3].upper() == "Z:\\":
            return "/" + windows_path[3:].replace("\\", "/")
        assert windows_path[:3].upper() == "C:\\", windows_path
        return os.path.join(prefix, "drive_c", windows_path[3:].replace("\\", "/"))

    work = tempfile.mkdtemp(prefix="veld-final-")
    menu = None
    try:
        folders_file = os.path.join(work, "folders.txt")
        check("folders", 0, driver.run("folders", folders_file)[0])
        programs, desktop = open(folders_file, encoding="cp1252").read().split("\n")[:2]
        menu = os.path.join(linux(programs), "Veld Final")
        desktop_dir = linux(desktop)
        shutil.rmtree(menu, ignore_errors=True)
        # An older link of ours in a folder of its own; another product's in the shared one.
        os.makedirs(os.path.join(menu, "Old"))
        for old in (os.path.join(menu, "Old", "Old Check.lnk"), os.path.join(desktop_dir, "Old Check.lnk"),
                    os.path.join(menu, "Other.lnk")):
            open(old, "wb").write(b"not ours to read")

        folder = os.path.join(work, "Check App")  # a blank, as under "Program Files"
        os.makedirs(folder)
        marker = os.path.join(work, "marker.txt")
        check("install", 0, driver.run("install", folder, marker)[0])
        installed = driver.path(folder) + "\\veldsetup.exe"
        check("installed copy", open(sys.argv[1], "rb").read(), open(os.path.join(folder, "veldsetup.exe"), "rb").read())
        check("launches, each waited for, in order", "first\nsecond\n", open(marker).read())
        check("instinfo.txt", b"VELDSETUP", open(os.path.join(folder, "instinfo.txt"), "rb").read())
        check("filelist.zip", b"PK\5\6", open(os.path.join(folder, "filelist.zip"), "rb").read())
        check("menu link", installed, link_target(os.path.join(menu, "Check", "Check App.lnk")))
        check("desktop link", installed, link_target(os.path.join(desktop_dir, "Check App.lnk")))
        check("older link and its folder removed", ["Check", "Other.lnk"], sorted(os.listdir(menu)))
        check("older desktop link removed", False, os.path.exists(os.path.join(desktop_dir, "Old Check.lnk")))

        values = registry_values(wine_run, KEY) or {}
        expected = {
            "DisplayName": "VeldFinalCheck V1.0 (c)Veld Test",
            "DisplayIcon": installed,
            "UninstallString": f'"{installed}" /uninstall=5,{driver.path(folder)}',
            "QuietUninstallString": f'"{installed}" /silent /uninstall=5,{driver.path(folder)}',
            "NoModify": "0x0",
            "DisplayVersion": "1.0",
            "Publisher": "Veld Test",
            "InstallLocation": driver.path(folder),
            "EstimatedSize": "0xc01",
        }
        for name, value in expected.items():
            check(f"registry value {name}", value, values.get(name))

        # The registered command, started as Windows starts it, reaches the installed
        # copy, which reads its language and folder back.
        check("start the uninstall command", 0, driver.run("start-uninstall")[0])
        read_back = os.path.join(folder, "read_back.txt")
        check("uninstall command read back", f"5\n{driver.path(folder)}\n",
              open(read_back, encoding="cp1252").read() if os.path.exists(read_back) else None)

        # The user adds a file; the uninstall keeps it and its folder, removes the rest.
        os.remove(read_back)
        os.makedirs(os.path.join(folder, "saves"))
        os.makedirs(os.path.join(folder, "bin", "empty"))
        open(os.path.join(folder, "saves", "mine.sav"), "w").write("the user's")
        check("uninstall", 0, driver.run("uninstall", folder)[0])
        remaining = sorted(os.path.relpath(os.path.join(d, n), folder)
                           for d, dirs, files in os.walk(folder) for n in dirs + files)
        check("the user's file and its folder stay", ["saves", "saves/mine.sav"], remaining)
        check("the shared folder keeps the other product's link", ["Other.lnk"], sorted(os.listdir(menu)))
        check("desktop link removed", False, os.path.exists(os.path.join(desktop_dir, "Check App.lnk")))
        check("uninstall entry removed", None, registry_values(wine_run, KEY))

        # The folders no installation may take, as the real system names them.
        profile = desktop.rsplit("\\", 1)[0]
        short_file = os.path.join(work, "short.txt")
        check("short name", 0, driver.run("short", short_file, "C:\\Program Files")[0])
        short = open(short_file, encoding="cp1252").read()
        check("a short name that differs", True, short.upper() != "C:\\PROGRAM FILES")
        cases = {"C:\\": 1, "c:": 1, "Z:\\": 1, "C:\\windows": 1, "C:\\WINDOWS\\system32\\": 1,
                 "C:\\Program Files": 1, short: 1, short + "\\Demo": 0, "\\\\?\\C:\\Windows": 1, desktop: 1,
                 desktop + "\\": 1, profile: 1, "C:\\users": 1, "C:\\Program Files\\Demo": 0,
                 desktop + "\\Game": 0, driver.path(folder): 0}
        out = os.path.join(work, "refused.txt")
        check("refused", 0, driver.run("refused", out, *cases)[0])
        lines = open(out, encoding="cp1252").read().splitlines()
        got = {line[2:]: int(line[0]) for line in lines}
        for name, refused in cases.items():
            check(f"refused {name}", refused, got.get(name))
    finally:
        shutil.rmtree(work, ignore_errors=True)
        if menu:
            shutil.rmtree(menu, ignore_errors=True)
    print(f"{program_checks.failures} failure(s)")
    return 1 if program_checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
