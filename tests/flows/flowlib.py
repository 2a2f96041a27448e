"""Plays a whole-game flow through the real program, headless, on a fresh data folder.

A flow is a few runs of `korvale --script`, each a player's steps in `press` / `expect` lines,
followed by checks of the saved files (read through `korvale-save dump`), of the widgets the
run left on the screen (`--ui-dump`) and, where a picture is the point, of screenshots.

    flow = Flow("growing")
    run = flow.play('''
        wait 400
        press "Grow Planet"
    ''', dump=True)
    flow.check(run.shows("Empty"), "an empty room")
    gallery = flow.save("PlanetGallery.bytes")
    flow.done()

--keep DIR (or $KORVALE_FLOW_KEEP) keeps the scripts, logs, dumps and screenshots there.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import textwrap


class FlowFailed(Exception):
    pass


class Run:
    def __init__(self, log, widgets, shot):
        self.log = log
        self.widgets = widgets or []
        self.shot = shot

    def screens(self):
        """The screens loaded in this run, in order."""
        return [line.split("screen: ", 1)[1].strip() for line in self.log.splitlines() if "] screen: " in line]

    def find(self, text):
        """The dumped widgets that answer to `text` (path's last name, caption key or text shown)."""
        return [w for w in self.widgets
                if text in (w["path"].rsplit("/", 1)[-1], w["key"], w["text"]) or text in w.get("keys", [])]

    def shows(self, text):
        return bool(self.find(text))


class Flow:
    def __init__(self, name):
        parser = argparse.ArgumentParser(description=f"whole-game flow: {name}")
        parser.add_argument("--bin", required=True, help="the build's bin folder (korvale, korvale-save)")
        parser.add_argument("--keep", default=os.environ.get("KORVALE_FLOW_KEEP"),
                            help="keep scripts, logs and screenshots in this folder")
        args = parser.parse_args()
        self.name = name
        self.bin = args.bin
        self.work = tempfile.mkdtemp(prefix=f"korvale_flow_{name}_")
        self.keep = os.path.join(args.keep, name) if args.keep else None
        self.data = os.path.join(self.work, "data")
        os.makedirs(self.data)
        self.runs = 0

    def fail(self, what, log=""):
        if log:
            sys.stderr.write(log[-6000:] + "\n")
        sys.stderr.write(f"flow {self.name}: {what}\n")
        self._finish()
        sys.exit(1)

    def check(self, condition, what, log=""):
        if not condition:
            self.fail("check failed: " + what, log)

    def play(self, script, *, screen=None, language=None, shot=False, dump=True, code=0, extra=()):
        """One run of the program on the flow's data folder; a restart is simply the next run."""
        self.runs += 1
        stem = os.path.join(self.work, f"run{self.runs}")
        with open(stem + ".script", "w", encoding="utf-8") as f:
            f.write(textwrap.dedent(script).strip() + "\n")
        cmd = [os.path.join(self.bin, "korvale"), "--headless", "--data-dir", self.data, "--script", stem + ".script"]
        if screen:
            cmd += ["--screen", screen]
        if language is not None:
            cmd += ["--language", str(language)]
        if shot:
            cmd += ["--screenshot", stem + ".png"]
        if dump:
            cmd += ["--ui-dump", stem + ".json"]
        cmd += list(extra)
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        env.setdefault("SDL_VIDEODRIVER", "offscreen")
        p = subprocess.run(cmd, capture_output=True, text=True, env=env, timeout=300)
        log = p.stdout + p.stderr
        with open(stem + ".log", "w", encoding="utf-8") as f:
            f.write(log)
        if p.returncode != code:
            self.fail(f"run {self.runs} exited {p.returncode}, not {code}", log)
        widgets = None
        if dump and os.path.exists(stem + ".json"):
            with open(stem + ".json", encoding="utf-8") as f:
                widgets = json.load(f)["widgets"]
        return Run(log, widgets, stem + ".png" if shot else None)

    def save(self, file_name):
        """A saved file of the data folder as the save tool reads it (a dict), None if absent."""
        path = os.path.join(self.data, file_name)
        if not os.path.exists(path):
            return None
        p = subprocess.run([os.path.join(self.bin, "korvale-save"), "dump", path], capture_output=True, text=True)
        if p.returncode != 0:
            self.fail(f"korvale-save cannot read {file_name}", p.stdout + p.stderr)
        return json.loads(p.stdout)

    def preferences(self):
        with open(os.path.join(self.data, "preferences.json"), encoding="utf-8") as f:
            return json.load(f)

    def files(self):
        return sorted(os.listdir(self.data))

    def _finish(self):
        if self.keep:
            shutil.rmtree(self.keep, ignore_errors=True)
            shutil.copytree(self.work, self.keep)
        shutil.rmtree(self.work, ignore_errors=True)

    def done(self):
        self._finish()
        print(f"flow {self.name}: passed ({self.runs} runs)")


# The start-up screen fades its title in and out before the hub loads.
STARTUP = "wait 400\nexpect-screen MainScene"

# Runs that begin where the start-up screen ends open on the hub itself (screen="MainScene").
HUB = "wait 30\nexpect-screen MainScene"


def grow(kind):
    """Script lines, from the hub and back to it, that grow a body of `kind` ("Star", "Gas Planet"
    or "Rock Planet") in the first room, complete it at once (the first hurries are free) and
    send it to the gallery."""
    return f"""
press "Grow Planet"
wait 60
press Empty
wait 30
press "{kind}"
wait 30
press "Instant Complete"
wait 450
press Convert
wait 120
press "Send to Gallery"
wait 60
press Exit
wait 60
expect-screen MainScene
"""
