"""Gallery: page through, open a close-up, change a colour, undo, change another one and leave:
the gallery file holds the kept change and not the undone one, and GP paid for both edits."""
import os
import shutil

from flowlib import Flow, HUB

flow = Flow("gallery")
# A gallery of many bodies to page through (stars, gas and rock planets in turn).
here = os.path.dirname(os.path.abspath(__file__))
shutil.copy(os.path.join(here, "..", "data", "nrbf", "gallery-big.bytes"), os.path.join(flow.data, "PlanetGallery.bytes"))
before = flow.save("PlanetGallery.bytes")["planets"][2]

run = flow.play(HUB + """
    press Gallery
    wait 60
    expect-screen PlanetGallery
    expect "Planets in Gallery : 2000"
    press nextButton
    wait 30
    expect 10
    press prevButton
    wait 30
    expect 1
    # The third body is a rock planet; editing its colours costs 20 GP each time.
    press Slot 3
    wait 60
    expect "Edit Rock Planet Color"
    press editButton
    wait 40
    press "Main Color"
    wait 40
    press rBar
    wait 10
    press Return
    wait 30
    # Undo brings back the colours last saved.
    press undoButton
    wait 30
    press Return
    wait 30
    press editButton
    wait 40
    press "Sub Color"
    wait 40
    press gBar
    wait 10
    press Return
    wait 30
    press Return
    wait 30
    # Leaving the close-up writes the gallery.
    press Return
    wait 40
    expect "Planets in Gallery : 2000"
""", shot=True, screen="MainScene")
after = flow.save("PlanetGallery.bytes")["planets"]
flow.check(len(after) == 2000, "no body lost")
body = after[2]
flow.check(body["class"] == "GameDefine.RockPlanetDetail", "the same body")
flow.check(body["mainColor"] == before["mainColor"], f"the undone main colour is not kept: {body['mainColor']}")
flow.check(abs(body["groundColor"]["g"] - 0.5) < 0.02, f"the kept change is saved: {body['groundColor']}")
flow.check(body["groundColor"]["r"] == before["groundColor"]["r"], "only green was changed")
gp = flow.preferences().get("GP_Value")
flow.check(gp == 160, f"two edits at 20 GP: GP is {gp}")
flow.done()
