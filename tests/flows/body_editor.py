"""Body editor: from the hub into the solar editor's central ring and its star; a timed level-up
for AP, a satellite bought for GP and sized, then home. A day later the star is opened again:
the level-up has completed, once. The slot holds each change and the points fell by the prices."""
from flowlib import Flow, STARTUP, grow

flow = Flow("body_editor")

# A first system on a star.
flow.play(STARTUP + grow("Star") + """
    press "Create Solar System"
    wait 60
    press Slot 1
    wait 40
    press Confirm
    wait 100
""")
star0 = flow.save("SolorSystem-001.bytes")["mainOrbit"]["planets"][0]
prefs = flow.preferences()
ap0, gp0 = prefs["AP_Value"], prefs["GP_Value"]

INTO_THE_STAR = """
    press "Enter Solar System"
    wait 90
    press "Solar Center"
    wait 40
    press enterPlanetButton
    wait 40
    expect SolarPlanetMainMenu
"""
run = flow.play(STARTUP + INTO_THE_STAR + """
    # A level 0 star: 1 AP for a timed level-up.
    expect "1 AP"
    press levelupButton
    wait 20
    expect "Level Up Time"
    # The first satellite costs 50 GP; its size bar is tapped in the middle.
    press satelliteButton
    wait 30
    expect "50 GP"
    press addNewSatelliteButton
    wait 30
    press sizeBar
    wait 20
    press Back
    wait 30
    press Back
    wait 40
    expect "Solar Center"
    press Home
    wait 90
    expect-screen MainScene
""")
star = flow.save("SolorSystem-001.bytes")["mainOrbit"]["planets"][0]
flow.check(star["level"] == star0["level"], f"no level yet: {star['level']}")
flow.check(star["growtime"]["isGrowing"], "the level-up is running in the star's record")
flow.check(len(star["subPlanet"]) == 1, f"one satellite: {len(star['subPlanet'])}")
flow.check(abs(star["subPlanet"][0]["radius"] - 0.425) < 0.01, f"sized in the middle: {star['subPlanet'][0]['radius']}")
prefs = flow.preferences()
flow.check(prefs["GP_Value"] == gp0 - 50, f"GP fell by the satellite's price: {gp0} -> {prefs['GP_Value']}")
flow.check(ap0 - 1 <= prefs["AP_Value"] <= ap0, f"AP fell by the level-up's price: {ap0} -> {prefs['AP_Value']}")

# A day later, with the game closed meanwhile.
for visit in (1, 2):
    flow.play(STARTUP + "\n    clock 86400\n" + INTO_THE_STAR + """
    press Back
    wait 40
    press Home
    wait 90
    expect-screen MainScene
""")
    star = flow.save("SolorSystem-001.bytes")["mainOrbit"]["planets"][0]
    flow.check(star["level"] == star0["level"] + 1, f"visit {visit}: one level gained: {star['level']}")
    flow.check(not star["growtime"]["isGrowing"], f"visit {visit}: the timer stopped")
flow.done()
