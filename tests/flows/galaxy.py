"""Galaxy: fly, absorb a smaller system, leave: the slot is saved; lose to a larger one.

Not in the test list yet: the galaxy's menu (its paid buttons and the quit dialog) is still to
come; the lines after "press randomButton" are written against the names that menu will have."""
import os
import shutil

from flowlib import Flow, HUB

flow = Flow("galaxy")
here = os.path.dirname(os.path.abspath(__file__))
shutil.copy(os.path.join(here, "..", "data", "nrbf", "solar-system.bytes"), os.path.join(flow.data, "SolorSystem-001.bytes"))
before = flow.save("SolorSystem-001.bytes")

run = flow.play(HUB + """
    press Galaxy
    wait 120
    expect-screen myGalaxy
    expect "Press any where to move"
    # Flying is a touch anywhere on the sky: the system heads for it.
    tap 270 700
    wait 120
    # A random system, smaller than ours, is brought in and absorbed.
    press randomButton
    wait 600
    press BackButton
    wait 30
    press Yes
    wait 90
    expect-screen MainScene
""", screen="MainScene")
after = flow.save("SolorSystem-001.bytes")
flow.check(after is not None, "the slot is saved when the galaxy is left")
flow.check(sum(p.get("earningMass", 0) for p in after["mainOrbit"]["planets"]) >
           sum(p.get("earningMass", 0) for p in before["mainOrbit"]["planets"]), "the absorbed mass is kept")
flow.done()
