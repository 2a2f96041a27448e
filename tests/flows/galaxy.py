"""Galaxy: fly, absorb a smaller system, leave: the slot is saved; lose to a larger one.

Galaxy runs use a fixed frame time, so that a script's frames are the same stretch of game time
on a loaded machine as on an idle one."""
import os
import shutil

from flowlib import FOUND_SYSTEM, Flow, HUB, STARTUP, grow

flow = Flow("galaxy")
here = os.path.dirname(os.path.abspath(__file__))
data = os.path.join(here, "..", "data")
GAME_TIME = ("--dt", "0.033")


# The quit dialog's Yes saves the slot and returns to the hub.
LEAVE = """
wait 5
expect "Leave the galaxy?"
press Yes
wait 30
expect-screen MainScene
"""


def install(fixture, slot):
    shutil.copy(os.path.join(data, fixture), os.path.join(flow.data, slot))


# Losing. The player's only system is a grown star; the two other slots of the order list hold a
# star many levels above it, which the own-system button brings in.
flow.play(STARTUP + grow("Star") + FOUND_SYSTEM)
mine = flow.save("SolorSystem-001.bytes")
star = mine["mainOrbit"]["planets"]
flow.check(len(star) == 1 and star[0]["level"] == 0, "a system of one level-0 star")
for slot in ("SolorSystem-003.bytes", "SolorSystem-007.bytes"):
    install("galaxy/large-star-system.bytes", slot)
install("nrbf/solar-order.bytes", "SolarOrder.bytes")  # slots 1, 3 and 7
large = flow.save("SolorSystem-003.bytes")
prefs = flow.preferences()
ap0, gp0 = prefs["AP_Value"], prefs["GP_Value"]

# The player flies where the radar's marker points, a tap every second, until the larger star has
# drained the player's; the notice may come at any time in that minute.
steer = "\n".join(["tap-toward radar GalaxyEnemyRadarPoint 60\nwait 28"] * 60)
flow.play(HUB + """
    press Galaxy
    wait 60
    expect-screen myGalaxy
    press mySolarButton
    wait 5
    expect "Your solar is destroyed" within 1800
""" + steer + "\nkey back" + LEAVE, screen="MainScene", extra=GAME_TIME)
lost = flow.save("SolorSystem-001.bytes")
flow.check(lost is not None, "leaving after the loss saves the slot")
bodies = lost["mainOrbit"]["planets"]
flow.check(len(bodies) == 1, f"the lost star stays in its slot: {len(bodies)} bodies")
flow.check(bodies[0]["HP"] == 0, f"the lost star has no HP left: {bodies[0]['HP']}")
flow.check(bodies[0]["mass"] == star[0]["mass"] and bodies[0]["level"] == 0,
           "losing takes HP, not mass or level")
flow.check(flow.save("SolorSystem-003.bytes") == large and flow.save("SolorSystem-007.bytes") == large,
           "only the player's own system is saved")
prefs = flow.preferences()
# The own-system button costs 3 GP and 2 AP below level 10; AP regenerates a point at most meanwhile.
flow.check(prefs["GP_Value"] == gp0 - 3, f"GP fell by the button's price: {gp0} -> {prefs['GP_Value']}")
flow.check(ap0 - 2 <= prefs["AP_Value"] <= ap0 - 1, f"AP fell by the button's price: {ap0} -> {prefs['AP_Value']}")

# Absorbing. A larger system of the player's in slot 1 flies and feeds on a random system and an
# asteroid cloud, then leaves through the quit dialog.
install("nrbf/solar-system.bytes", "SolorSystem-001.bytes")
before = flow.save("SolorSystem-001.bytes")
flow.play(HUB + """
    press Galaxy
    wait 30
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
""" + LEAVE, screen="MainScene", extra=GAME_TIME)
after = flow.save("SolorSystem-001.bytes")
flow.check(after is not None, "the slot is saved when the galaxy is left")
flow.check(sum(p.get("earningMass", 0) for p in after["mainOrbit"]["planets"]) >
           sum(p.get("earningMass", 0) for p in before["mainOrbit"]["planets"]), "the absorbed mass is kept")
flow.done()
