"""First start: the start-up screen, the hub with the first-run points, a first star grown, and
the star picker founding the first system; after a restart the slot is there."""
from flowlib import Flow, STARTUP, grow

flow = Flow("first_start")

run = flow.play("""
    wait 60
    expect-screen Startup
    expect Korvale
    wait 340
    expect-screen MainScene
    expect "AP : 20"
    expect "GP : 200"
    press "Create Solar System"
    wait 10
    expect "Create a Star Planet first"
    wait 90
""" + grow("Star") + """
    # The picker shows the gallery's stars; the first one founds the system.
    press "Create Solar System"
    wait 60
    expect "Star"
    press Slot 1
    wait 40
    expect "Create Solar System"
    press Confirm
    wait 100
""")
flow.check(run.screens() == ["Startup", "MainScene", "PlanetGrowing", "MainScene"], f"screens: {run.screens()}")
prefs = flow.preferences()
flow.check(prefs.get("AP_Value") == 20 and prefs.get("GP_Value") == 200, f"the first-run points: {prefs}")
flow.check("InitializeGameCoin" in prefs, "the first-run points are given once")
flow.check(prefs.get("CurrentSolarIndex", 1) == 1, f"slot 1 is current: {prefs.get('CurrentSolarIndex')}")
slot = flow.save("SolorSystem-001.bytes")
flow.check(slot is not None, f"slot 1 is written: {flow.files()}")
stars = slot["mainOrbit"]["planets"]
flow.check(len(stars) == 1 and stars[0]["class"] == "GameDefine.SunDetail", f"one star in the centre: {stars}")
gallery = flow.save("PlanetGallery.bytes")
flow.check(gallery["planets"] == [], "the star left the gallery for the system")
order = flow.save("SolarOrder.bytes")
flow.check(order is not None, "the slot order is written")

# Restart: the hub offers to enter the system, and the slot list marks slot 1.
run = flow.play(STARTUP + """
    expect "Enter Solar System"
    expect SOLAR-001
    press "Solar Systems"
    wait 60
    expect Slot0
""")
slots = [w for w in run.widgets if w["path"].endswith("/Slot0/stateLabel")]
flow.check(slots and slots[0]["text"] != "", f"slot 1 shows a state: {slots}")
flow.done()
