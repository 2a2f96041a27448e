"""Galaxy: fly, absorb a smaller system, leave: the slot is saved; lose to a larger one.

Not in the test list yet: the first run (fly, feed, leave: the slot is saved with the gain)
passes; the lost run does not yet, as nothing makes a larger system arrive for certain."""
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
    # A random system and an asteroid cloud are brought in, and our system feeds on them.
    press randomButton
    wait 5
    press asteroidButton
    wait 3600
    press quitButton
    wait 10
    expect "Leave the galaxy?"
    press Yes
    wait 90
    expect-screen MainScene
""", screen="MainScene")
after = flow.save("SolorSystem-001.bytes")
flow.check(after is not None, "the slot is saved when the galaxy is left")
flow.check(sum(p.get("earningMass", 0) for p in after["mainOrbit"]["planets"]) >
           sum(p.get("earningMass", 0) for p in before["mainOrbit"]["planets"]), "the absorbed mass is kept")

# Losing: another system of the player's own, larger than the current one, is brought in and
# drains its centre. (To be made certain when the menu lands: a small system in the current slot
# and this fixture's larger one in a second slot for mySolarButton to bring in.)
run = flow.play(HUB + """
    press Galaxy
    wait 120
    press mySolarButton
    wait 1800
    expect "Lost solar center"
""", screen="MainScene")
flow.done()
