#!/usr/bin/env python3
"""A product made from a project written here (two languages, a launched program, a
program reduced to one language, shortcuts in the menu and on the desktop, a
sub-Feature that asks for a restart and runs a program when removed) is built by
veldbuild and installed, updated over the loopback web server, reduced, uninstalled and
made to fail by the real installers under Wine, driven through their dialogs by
installer_driver. Everything is checked from outside: the files' bytes and times, the
registry with `wine reg query`, the links with our own reader, the reduced program
with pefile, the server's request log.
Usage: end_to_end.py DRIVER VELDBUILD VELDSETUP UNICOWS MARKER_PROGRAM LANGUAGE_SAMPLE FINAL_STEP_DRIVER"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
sys.path.insert(0, os.path.join(HERE, ".."))
from program_checks import check  # noqa: E402
import program_checks  # noqa: E402
from installed_checks import link_target, registry_values  # noqa: E402

PRODUCT = "Veld E2E"
KEY = r"HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Veld E2E1.0"
SERVER = os.path.join(HERE, "..", "..", "web", "server.py")
PEFILE_LANGUAGES = os.path.join(HERE, "..", "language_filter", "pefile_languages.py")
WINE_RUN = os.environ["VELD_WINE_RUN"]
PREFIX = os.environ["VELD_WINEPREFIX"]

# Texts of the installer's boxes.
DONE = "Installation done."
UPGRADE = ("Please verify that the programs you are going to upgrade are not running. If such programs are "
           "running now, please close them before selecting OK.")
REFUSED = ("%s cannot be an installation folder: it is a drive, a folder of the system or one of your own folders, "
           "and uninstalling would go through all of it. Please choose a folder of its own for this product.")

# The source files: (project path, installed path); the two of lang/ are installed
# only in English (1) and in French (5).
LANGUAGE_FILES = {"files/lang/en/hello.txt": 1, "files/lang/fr/bonjour.txt": 5}
FILES = [
    ("files/core/app.txt", "app.txt"),
    ("files/core/readme.txt", "docs/readme.txt"),
    ("files/bin/sample.exe", "bin/sample.exe"),
    ("files/lang/en/hello.txt", "lang/hello.txt"),
    ("files/lang/fr/bonjour.txt", "lang/bonjour.txt"),
    ("files/tools/tool.exe", "tools/bin/tool.exe"),
    ("files/tools/tool.txt", "tools/bin/tool.txt"),
    ("files/extras/a.txt", "extras/a.txt"),
    ("files/extras/more/deep/b.txt", "extras/more/deep/b.txt"),
]
# A time with odd seconds and a fraction (ns since 1970): what is kept must be exact.
SOURCE_TIME = 1709633473_123456700


def wpath(linux):
    return "Z:" + linux.replace("/", "\\")


def file_element(name, destination, extra=""):
    defaults = {"shortcut-title": "", "shortcut-menu": "0", "shortcut-desktop": "0", "shortcut-dir1": "",
                "shortcut-dir2": "", "launch": "0", "arg": "", "launchuninst": "0", "arguninst": ""}
    return (f'<file runtime-location="" name="{name}" destination-modified="" destination="{destination}" '
            f'reg-priority="1" overwrite-mode="0" attributes="97" {extra} '
            + " ".join(f'{k}="{v}"' for k, v in defaults.items() if f' {k}=' not in " " + extra)
            + ' os="1"')


def folder(source, *members):
    return f'<files><folder value="{source}" relative="1" expanded="0">' + "".join(members) + "</folder></files>"


def language_condition(code):
    return ('<condition><advanced-condition operator="Equals" value1="&lt;LanguageID&gt;" '
            f'value2="{code}" /></condition>')


def project_text(port, marker):
    install = "&lt;InstallDir&gt;"
    core = (folder("files\\core",
                   file_element("app.txt", install, 'shortcut-title="E2E App" shortcut-menu="1" shortcut-desktop="1" '
                                'shortcut-dir1="Veld E2E" shortcut-dir2="App"') + " />",
                   file_element("readme.txt", install + "\\docs") + " />")
            + folder("files\\bin", file_element("sample.exe", install + "\\bin", 'delres="1"') + " />")
            + folder("files\\lang\\en", file_element("hello.txt", install + "\\lang") + ">"
                     + language_condition(1) + "</file>")
            + folder("files\\lang\\fr", file_element("bonjour.txt", install + "\\lang") + ">"
                     + language_condition(5) + "</file>"))
    tools = folder("files\\tools",
                   file_element("tool.exe", install + "\\tools\\bin",
                                f'launch="1" arg="{marker} installed" launchuninst="1" arguninst="{marker} removed" '
                                'shortcut-title="E2E Tool" shortcut-menu="1" shortcut-dir1="Veld E2E" '
                                'shortcut-dir2="Tools"') + " />",
                   file_element("tool.txt", install + "\\tools\\bin") + " />")
    extras = ('<files><folder value="files\\extras" relative="1" expanded="0"><file-set flat="0" dynamic="1" '
              f'destination="{install}\\extras" mask="*.txt" recursive="1" exclude-mask="0" expanded="0" launch="0" '
              'arg="" launchuninst="0" arguninst="" os="1" /></folder></files>')
    return f"""<veld-project>
	<cs-general>
		<application-name value="{PRODUCT}" />
		<application-version value="1.0" />
		<company-name value="Veld Test" />
		<install-path value="&lt;ProgramFiles&gt;\\Veld E2E" />
		<languages disable="0" />
	</cs-general>
	<cs-create-setup>
		<setup-filename value="output\\E2ESetup.exe" />
		<web-files-directory value="output\\web" />
		<web-site value="127.0.0.1:{port}" />
		<web-path value="/files/" />
		<build-what value="0" />
	</cs-create-setup>
	<cs-files>
		<installation-item name="Core" description="" flags="3">{core}
			<installation-item name="Tools" description="" flags="2" rebootifinstalled="1">{tools}</installation-item>
		</installation-item>
		<installation-item name="Extras" description="" flags="2">{extras}</installation-item>
	</cs-files>
</veld-project>
"""


class Run:
    """What the driver wrote down of one run of an installer."""

    def __init__(self, lines):
        self.rows = [line[1].split("|") for line in lines if line[0] == "row"]
        self.boxes = [line[1].replace("\\r", "\r").replace("\\n", "\n") for line in lines if line[0] == "box"]
        self.stays = sum(1 for line in lines if line[0] == "dialog")
        exits = [int(line[1]) for line in lines if line[0] == "exit"]
        self.exit = exits[0] if exits else None

    def states(self):
        return [row[2] for row in self.rows]


class EndToEnd:
    def __init__(self, args, work):
        self.driver, self.veldbuild, self.veldsetup, self.unicows, self.marker_program, self.sample = args
        self.work = work
        self.project = os.path.join(work, "project")
        self.server = os.path.join(work, "server")
        self.marker = os.path.join(work, "marker.txt")

    def run(self, command_line, *steps):
        out = os.path.join(self.work, "run.txt")
        if os.path.exists(out):
            os.remove(out)
        done = subprocess.run([WINE_RUN, self.driver, wpath(out), command_line, *steps], capture_output=True)
        check(f"driver of {command_line} {steps}", 0, done.returncode)
        lines = [line.split("\t", 1) for line in open(out, encoding="cp1252").read().splitlines()] \
            if os.path.exists(out) else []
        return Run(lines)

    def single_exe(self):
        return '"' + wpath(os.path.join(self.project, "output", "E2ESetup.exe")) + '"'

    def web_setup(self):
        return '"' + wpath(os.path.join(self.project, "output", "web", "setup.exe")) + '"'

    # The product and its build.
    def write_sources(self):
        contents = {
            "files/core/app.txt": b"the application, first edition\r\n",
            "files/core/readme.txt": b"read me\r\n",
            "files/lang/en/hello.txt": b"hello\r\n",
            "files/lang/fr/bonjour.txt": b"bonjour\r\n",
            "files/tools/tool.txt": b"the tool's notes\r\n",
            "files/extras/a.txt": b"extra a\r\n",
            "files/extras/more/deep/b.txt": b"extra b, deep down\r\n",
        }
        copies = {"files/bin/sample.exe": self.sample, "files/tools/tool.exe": self.marker_program}
        for source, _ in FILES:
            path = os.path.join(self.project, source)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            if source in copies:
                shutil.copyfile(copies[source], path)
            else:
                open(path, "wb").write(contents[source])
            os.utime(path, ns=(SOURCE_TIME, SOURCE_TIME))

    def build(self):
        tools = os.path.join(self.work, "bin")
        os.makedirs(tools, exist_ok=True)
        for source, name in ((self.veldbuild, "veldbuild.exe"), (self.veldsetup, "setup.exe"),
                             (self.unicows, "unicows.dll")):
            shutil.copyfile(source, os.path.join(tools, name))
        done = subprocess.run([WINE_RUN, os.path.join(tools, "veldbuild.exe"), "build",
                               wpath(os.path.join(self.project, "project.isf"))], capture_output=True)
        check("build", 0, done.returncode)
        files = os.path.join(self.server, "files")
        shutil.rmtree(files, ignore_errors=True)
        shutil.copytree(os.path.join(self.project, "output", "web"), files)
        self.clear_requests()

    def clear_requests(self):
        open(os.path.join(self.server, "requests.log"), "w").close()

    def requests(self):
        return open(os.path.join(self.server, "requests.log")).read().splitlines()

    def start_server(self):
        done = subprocess.run([sys.executable, SERVER, "start", self.server], capture_output=True, text=True)
        check("server start", 0, done.returncode)
        return int(done.stdout.split()[0])

    # What the installation left, seen from outside.
    def linux(self, windows_path):
        if windows_path[:3].upper() == "Z:\\":
            return "/" + windows_path[3:].replace("\\", "/")
        return os.path.join(PREFIX, "drive_c", windows_path[3:].replace("\\", "/"))

    def tree(self, folder):
        return sorted(os.path.relpath(os.path.join(d, n), folder)
                      for d, dirs, files in os.walk(folder) for n in dirs + files)

    def check_installed_files(self, target, what, language=1):
        for source, installed in FILES:
            path = os.path.join(target, installed)
            if LANGUAGE_FILES.get(source, language) != language:
                check(f"{what}: {installed} of the other language", False, os.path.exists(path))
                continue
            if not os.path.exists(path):
                check(f"{what}: {installed} installed", True, False)
                continue
            source_path = os.path.join(self.project, source)
            if not installed.endswith("sample.exe"):
                check(f"{what}: bytes of {installed}", open(source_path, "rb").read(), open(path, "rb").read())
            check(f"{what}: time of {installed}", archive_time(os.stat(source_path).st_mtime_ns),
                  os.stat(path).st_mtime_ns)

    def resources(self, path):
        done = subprocess.run(["/usr/bin/python3", PEFILE_LANGUAGES, path], capture_output=True, text=True)
        return sorted(done.stdout.splitlines()) if done.returncode == 0 else None


def archive_time(ns):
    """A time as an archive entry keeps it: to the next even second, so that an
    installed file is never older than the packaged one."""
    return -(-ns // 2_000_000_000) * 2_000_000_000


def resources_in(language):
    """The language sample's resources reduced to one language (the neutral-only one
    stays)."""
    kinds = ("PAYLOAD/5", "5/100", "6/1", "10/GREETING", "16/1")
    return sorted([f"{kind}:{language}" for kind in kinds] + ["10/7:0000"])


def temporary_archives():
    """The work folder's archives the installer left in the prefix's temporary folder."""
    return glob.glob(os.path.join(PREFIX, "drive_c", "users", "*", "**", "veldsetup", "*.zip"), recursive=True)


def stop_box(message, code):
    return f"{message}- {code}"


def main():
    work = tempfile.mkdtemp(prefix="veld-e2e-")
    test = EndToEnd(sys.argv[1:7], work)
    final_step_driver = sys.argv[7]
    menu = desktop = None
    try:
        port = test.start_server()
        test.write_sources()
        open(os.path.join(test.project, "project.isf"), "w").write(project_text(port, wpath(test.marker)))
        test.build()

        folders_file = os.path.join(work, "folders.txt")
        subprocess.run([WINE_RUN, final_step_driver, "folders", wpath(folders_file)], capture_output=True)
        programs, desktop_folder = open(folders_file, encoding="cp1252").read().split("\n")[:2]
        menu = os.path.join(test.linux(programs), "Veld E2E")
        desktop = os.path.join(test.linux(desktop_folder), "E2E App.lnk")

        # 1. The single-exe through its dialogs, over an older read-only file of its own.
        target = os.path.join(work, "Veld E2E")
        target_w = wpath(target)
        readme = os.path.join(target, "docs", "readme.txt")
        os.makedirs(os.path.dirname(readme))
        open(readme, "wb").write(b"an old read-only readme\r\n")
        os.utime(readme, (978307200, 978307200))
        os.chmod(readme, 0o444)
        run = test.run(test.single_exe(), "dir=" + target_w)
        check("install: states", ["Not yet installed"] * 3, run.states())
        check("install: Tools asks for the restart prompt in place of the done box", True,
              len(run.boxes) == 1 and run.boxes[0] != DONE)
        check("install: exit code", 1, run.exit)
        test.check_installed_files(target, "install")
        check("install: the read-only file was replaced", b"read me\r\n", open(readme, "rb").read())
        for name in ("veldsetup.exe", "instinfo.txt", "filelist.zip"):
            check(f"install: {name} kept", True, os.path.exists(os.path.join(target, name)))
        installed_copy = target_w + "\\veldsetup.exe"
        values = registry_values(WINE_RUN, KEY) or {}
        expected = {
            "DisplayName": "Veld E2E V1.0 (c)Veld Test",
            "UninstallString": f'"{installed_copy}" /uninstall=1,{target_w}',
            "DisplayVersion": "1.0",
            "Publisher": "Veld Test",
            "InstallLocation": target_w,
            "DisplayIcon": installed_copy,
            "NoModify": "0x0",
        }
        for name, value in expected.items():
            check(f"install: registry value {name}", value, values.get(name))
        installed_bytes = sum(os.path.getsize(os.path.join(test.project, s)) for s, _ in FILES
                              if LANGUAGE_FILES.get(s, 1) == 1)
        check("install: EstimatedSize (KB)", hex((installed_bytes + 1023) // 1024), values.get("EstimatedSize"))
        check("install: menu link", target_w + "\\app.txt", link_target(os.path.join(menu, "App", "E2E App.lnk")))
        check("install: tool link", target_w + "\\tools\\bin\\tool.exe",
              link_target(os.path.join(menu, "Tools", "E2E Tool.lnk")))
        check("install: desktop link", target_w + "\\app.txt", link_target(desktop))
        check("install: the launched program ran", f"installed {target_w}\\tools\\bin\\tool.exe\n",
              open(test.marker).read() if os.path.exists(test.marker) else None)
        check("install: the program keeps English only", resources_in("0409"),
              test.resources(os.path.join(target, "bin", "sample.exe")))

        # 2. The uninstall question answered No: nothing goes.
        before = test.tree(target)
        uninstall = values.get("UninstallString", "")
        # After No the run goes on as an ordinary one: its options dialog is cancelled.
        question = f"Do you really want to uninstall {target_w} ?"
        run = test.run(uninstall, "uninstall=no", "cancel")
        check("uninstall No: the question", [question], run.boxes[:1])
        check("uninstall No: nothing removed", before, test.tree(target))
        check("uninstall No: the key stays", True, registry_values(WINE_RUN, KEY) is not None)

        # 3. One source file changes: the web installer fetches only its archive.
        app = os.path.join(test.project, "files", "core", "app.txt")
        open(app, "wb").write(b"the application, second edition\r\n")
        os.utime(app, ns=(SOURCE_TIME + 86400 * 10**9, SOURCE_TIME + 86400 * 10**9))
        test.build()
        run = test.run(test.web_setup(), "dir=" + target_w)
        check("update: states before", ["Must be updated", "Up to date", "Up to date"], run.states())
        check("update: boxes", [UPGRADE, DONE], run.boxes)
        check("update: exit code", 1, run.exit)
        check("update: only the changed archive downloaded",
              ["/files/instinfo.txt", "/files/filelist.zip", "/files/0-0.zip"], test.requests())
        test.check_installed_files(target, "update")
        run = test.run(test.web_setup(), "dir=" + target_w, "cancel")
        check("update: states after", ["Up to date", "Up to date", "Up to date"], run.states())

        # 4. Tools deselected: its files, folders and link go; its program ran first.
        run = test.run(test.single_exe(), "dir=" + target_w, "click=1")
        check("deselect: Tools unselected", "1", run.rows[1][3] if len(run.rows) > 1 else None)
        check("deselect: boxes", [DONE], run.boxes)
        check("deselect: Tools' folder gone", False, os.path.exists(os.path.join(target, "tools")))
        check("deselect: Tools' link and its folder gone", ["App"], sorted(os.listdir(menu)))
        check("deselect: the program ran before its removal",
              f"installed {target_w}\\tools\\bin\\tool.exe\nremoved {target_w}\\tools\\bin\\tool.exe\n",
              open(test.marker).read() if os.path.exists(test.marker) else None)
        check("deselect: the rest stays", True, os.path.exists(os.path.join(target, "extras", "more", "deep", "b.txt")))

        # 5. The registered command removes everything but what the user added.
        os.makedirs(os.path.join(target, "data", "user"))
        open(os.path.join(target, "data", "user", "mine.txt"), "w").write("the user's own")
        run = test.run(uninstall, "uninstall=yes")
        check("uninstall: boxes", [question, DONE], run.boxes)
        check("uninstall: exit code", 1, run.exit)
        check("uninstall: the user's file and folders stay", ["data", "data/user", "data/user/mine.txt"],
              test.tree(target))
        check("uninstall: the key is gone", None, registry_values(WINE_RUN, KEY))
        check("uninstall: the menu folder is gone", False, os.path.exists(menu))
        check("uninstall: the desktop link is gone", False, os.path.exists(desktop))

        failures(test, work)
        unattended(test, work)
    finally:
        subprocess.run([sys.executable, SERVER, "stop", test.server], capture_output=True)
        subprocess.run(["chattr", "-R", "-i", work], capture_output=True)
        shutil.rmtree(work, ignore_errors=True)
        if menu:
            shutil.rmtree(menu, ignore_errors=True)
        if desktop and os.path.exists(desktop):
            os.remove(desktop)
        subprocess.run([WINE_RUN, "reg", "delete", KEY, "/f"], capture_output=True)
        # Should a run have gone to the default folder, the next one must not find it.
        shutil.rmtree(os.path.join(PREFIX, "drive_c", "Program Files", PRODUCT), ignore_errors=True)
    print(f"{program_checks.failures} failure(s)")
    return 1 if program_checks.failures else 0


def failures(test, work):
    """Each failure stops the run with its message and code, and leaves no file half
    written."""
    files = os.path.join(test.server, "files")
    # A 404 for the archive of Tools: Core is in, Tools is not.
    folder = os.path.join(work, "fail")
    shutil.move(os.path.join(files, "1-0.zip"), os.path.join(work, "1-0.zip"))
    run = test.run(test.web_setup(), "dir=" + wpath(folder))
    shutil.move(os.path.join(work, "1-0.zip"), os.path.join(files, "1-0.zip"))
    check("404: stop box", [stop_box("Cannot download file /files/1-0.zip", -15)], run.boxes)
    check("404: exit code", -15, run.exit)
    check("404: nothing of Tools", False, os.path.exists(os.path.join(folder, "tools")))
    check("404: no temporary archive left", [], temporary_archives())

    # A damaged archive of the same size.
    extras = os.path.join(files, "2-0.zip")
    good = open(extras, "rb").read()
    open(extras, "wb").write(bytes((b * 7 + 3) & 0xFF for b in good))
    run = test.run(test.web_setup(), "dir=" + wpath(folder))
    open(extras, "wb").write(good)
    check("damaged: stop box", True, len(run.boxes) == 1 and run.boxes[0].startswith("Cannot unzip file ")
          and run.boxes[0].endswith("- -18"))
    check("damaged: exit code", -18, run.exit)
    check("damaged: nothing of Extras", False, os.path.exists(os.path.join(folder, "extras")))
    check("damaged: no temporary archive left", [], temporary_archives())

    # A file to replace held open by another program: it keeps its old bytes.
    app = os.path.join(folder, "app.txt")
    old = open(app, "rb").read()
    os.utime(app, (978307200, 978307200))
    run = test.run(test.web_setup(), "dir=" + wpath(folder), "hold=" + wpath(app))
    # (The file held without sharing cannot be read by the status pass: Core shows
    # "Not yet installed", so no upgrade warning comes first.)
    check("held: stop box", True, len(run.boxes) == 1 and run.boxes[0].startswith("Cannot unzip file ")
          and f"({wpath(app)})" in run.boxes[0] and "- -21" in run.boxes[0])
    check("held: exit code", -21, run.exit)
    check("held: the file keeps its bytes", old, open(app, "rb").read())
    check("held: no temporary archive left", [], temporary_archives())

    # A folder nobody may write to.
    locked = os.path.join(work, "locked")
    os.makedirs(locked)
    subprocess.run(["chattr", "+i", locked], check=True)
    run = test.run(test.web_setup(), "dir=" + wpath(locked))
    subprocess.run(["chattr", "-i", locked], check=True)
    check("locked folder: boxes", True, len(run.boxes) == 1 and "- -21" in run.boxes[0])
    check("locked folder: exit code", -21, run.exit)
    check("locked folder: nothing written", [], test.tree(locked))
    check("locked folder: no temporary archive left", [], temporary_archives())

    # A full disk: the file that does not fit is not left half written.
    full = os.path.join(work, "full")
    os.makedirs(full)
    size = os.path.getsize(os.path.join(test.project, "files", "tools", "tool.exe")) // 2
    if subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", full], capture_output=True).returncode:
        print("skipped the full disk: no tmpfs can be mounted here")
    else:
        try:
            run = test.run(test.web_setup(), "dir=" + wpath(full))
            # Where the disk fills up depends on the programs' sizes: an extraction
            # (-21) or the language reduction's rewrite (-102).
            check("full: one stop box with the system's disk-full code", True,
                  len(run.boxes) == 1 and run.boxes[0].endswith("- 112")
                  and ("- -21 - " in run.boxes[0] or "- -102 - " in run.boxes[0]))
            check("full: exit code", True, run.exit in (-21, -102))
            whole = {installed: source for source, installed in FILES}
            for name in test.tree(full):
                path = os.path.join(full, name)
                if os.path.isdir(path):
                    continue
                if name == "bin/sample.exe":
                    check("full: the program is whole", True, test.resources(path) is not None)
                else:
                    check(f"full: {name} is whole", open(os.path.join(test.project, whole[name]), "rb").read(),
                          open(path, "rb").read())
            check("full: no temporary archive left", [], temporary_archives())
        finally:
            subprocess.run(["umount", full])

    # Folders an installation must not take: refused in the dialog, which stays.
    run = test.run(test.single_exe(), "refuse=C:\\", "refuse=C:\\windows", "cancel")
    check("refused: boxes", [REFUSED % "C:\\", REFUSED % "C:\\windows"], run.boxes[:2])
    check("refused: the dialog stays", 2, run.stays)
    check("refused: cancelled", -14, run.exit)


def unattended(test, work):
    """The same product installed in French without a window, then removed by the
    registered quiet command."""
    target = os.path.join(work, "Silent E2E")
    log = os.path.join(work, "silent.log")
    run = test.run(test.single_exe() + f' /silent "/dir={wpath(target)}" /lang=5 /log={wpath(log)}', "quiet")
    check("silent: done, a restart needed", 3010, run.exit)
    check("silent: no box", [], run.boxes)
    test.check_installed_files(target, "silent", language=5)
    check("silent: the program keeps French only", resources_in("040C"),
          test.resources(os.path.join(target, "bin", "sample.exe")))
    # Each line: the date, the time, the text.
    texts = [line.split(" ", 2)[2] for line in log_lines(log)]
    check("silent log: the product", True, "Installing Veld E2E 1.0 (c) Veld Test" in texts)
    check("silent log: five archives unzipped", 5, texts.count("Unziping files..."))
    check("silent log: the end", ["Final process...", "Done.", "Installation done.  - 1 (exit code 3010)"],
          texts[-3:])

    values = registry_values(WINE_RUN, KEY) or {}
    quiet = values.get("QuietUninstallString", "")
    check("silent: the quiet uninstall command", f'"{wpath(target)}\\veldsetup.exe" /silent /uninstall=5,{wpath(target)}',
          quiet)
    run = test.run(quiet, "quiet")
    check("quiet uninstall: done", 0, run.exit)
    check("quiet uninstall: no box", [], run.boxes)
    check("quiet uninstall: the folder is gone", [], test.tree(target) if os.path.exists(target) else [])
    check("quiet uninstall: the key is gone", None, registry_values(WINE_RUN, KEY))


def log_lines(path):
    return open(path, encoding="cp1252").read().splitlines() if os.path.exists(path) else []


if __name__ == "__main__":
    sys.exit(main())
