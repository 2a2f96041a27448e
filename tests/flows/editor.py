"""Solar editor: add an orbit paying AP, choose its body, change the orbit's size and speed, add
a belt paying GP, leave: the slot holds each change and the points fell by the prices."""
from flowlib import FOUND_SYSTEM, Flow, STARTUP, grow

flow = Flow("editor")

# A first system on a star, and a rock planet in the gallery to put on an orbit.
flow.play(STARTUP + grow("Star") + FOUND_SYSTEM + grow("Rock Planet"))
before = flow.save("SolorSystem-001.bytes")
flow.check(before is not None and before["otherOrbits"] == [], "a system without orbits")
prefs = flow.preferences()
ap0, gp0 = prefs["AP_Value"], prefs["GP_Value"]

run = flow.play(STARTUP + """
    press "Enter Solar System"
    wait 90
    expect-screen SolarEditor
    # The first orbit costs 5 AP; the picker offers the gallery's rock planet.
    press "Add Orbit"
    wait 30
    expect "5 AP"
    press addButton
    wait 60
    expect "Select Planet"
    press Slot 1
    wait 40
    press Confirm
    wait 90
    press Home
    wait 90
    expect-screen MainScene
""")
orbits = flow.save("SolorSystem-001.bytes")["otherOrbits"]
flow.check(len(orbits) == 1, f"one orbit added: {len(orbits)}")
flow.check(len(orbits[0]["subOrbit"]["planets"]) == 1, "the orbit carries the chosen body")
flow.check(orbits[0]["subOrbit"]["planets"][0]["class"] == "GameDefine.RockPlanetDetail", "the rock planet")
flow.check(flow.save("PlanetGallery.bytes")["planets"] == [], "the body left the gallery")
prefs = flow.preferences()
# (AP regenerates meanwhile, a point at most in a run this short.)
flow.check(ap0 - 5 <= prefs["AP_Value"] <= ap0 - 4, f"AP fell by the orbit's price: {ap0} -> {prefs['AP_Value']}")
flow.check(prefs["GP_Value"] == gp0, "adding an orbit costs no GP")
added = orbits[0]
ap1 = prefs["AP_Value"]

run = flow.play(STARTUP + """
    press "Enter Solar System"
    wait 90
    # The orbit's menu: its speed on the main page, its size on the shape page.
    press "Select Orbit"
    wait 40
    press Enter
    wait 60
    press speedControl
    wait 10
    # The shape page costs 10 AP.
    press editOrbitButton
    wait 40
    press radiusControl
    wait 10
    press Back
    wait 40
    press Back
    wait 40
    expect "Solar Center"
    # The first belt costs 50 GP.
    press "Add Asteroid Belt"
    wait 30
    expect "50 GP"
    press addButton
    wait 60
    press Home
    wait 90
    expect-screen MainScene
""")
after = flow.save("SolorSystem-001.bytes")
orbit = after["otherOrbits"][0]
# The bars were tapped in their middle: size and speed moved from where the new orbit started.
flow.check(orbit["radius"] != added["radius"], f"the size changed: {added['radius']} -> {orbit['radius']}")
flow.check(orbit["speed"] != added["speed"], f"the speed changed: {added['speed']} -> {orbit['speed']}")
flow.check(len(after["asteroids"]) == 1, f"one belt added: {after['asteroids']}")
prefs = flow.preferences()
flow.check(prefs["GP_Value"] == gp0 - 50, f"GP fell by the belt's price: {gp0} -> {prefs['GP_Value']}")
flow.check(ap1 - 10 <= prefs["AP_Value"] <= ap1 - 9, f"AP fell by the shape page's price: {ap1} -> {prefs['AP_Value']}")
flow.done()
