"""Photo: take two photos, open the album, enlarge one, delete one; after a restart one JPEG
file is left and the album shows that one."""
import os
import shutil

from flowlib import Flow, HUB

flow = Flow("photo")
# Photo mode needs a current system to frame.
here = os.path.dirname(os.path.abspath(__file__))
shutil.copy(os.path.join(here, "..", "data", "nrbf", "solar-system.bytes"), os.path.join(flow.data, "SolorSystem-001.bytes"))

run = flow.play(HUB + """
    press Photo
    wait 60
    expect-screen TakePhoto
    press "Take Photo"
    wait 30
    press Shutter
    wait 40
    press Shutter
    wait 40
    press Close
    wait 30
    press Album
    wait 40
    expect Album
    press Slot1
    wait 20
    press View
    wait 40
    expect CapturedImage-000001.jpg
    press Return
    wait 30
    press Delete
    wait 30
    expect "Delete this photo?"
    press Yes
    wait 40
""", shot=True, screen="MainScene")
jpegs = [f for f in flow.files() if f.endswith(".jpg")]
flow.check(jpegs == ["CapturedImage-000000.jpg"], f"the second photo is deleted: {flow.files()}")
with open(os.path.join(flow.data, jpegs[0]), "rb") as f:
    head = f.read(3)
flow.check(head == b"\xff\xd8\xff", "the photo left is a JPEG file")

# Restart: the album shows one photo, and enlarged it is the file that is left.
run = flow.play(HUB + """
    press Photo
    wait 60
    press Album
    wait 40
""", screen="MainScene")
badges = [w["text"] for w in run.widgets if w["path"].endswith("/Badge/indexlabel")]
flow.check(badges == ["0"], f"the album shows one photo: {badges}")
run = flow.play(HUB + """
    press Photo
    wait 60
    press Album
    wait 40
    press Slot0
    wait 20
    press View
    wait 40
    expect CapturedImage-000000.jpg
""", shot=True, screen="MainScene")
flow.done()
