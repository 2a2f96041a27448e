"""Growing: plant a seed, let the clock run, hurry and feed it, finish it, send it to the
gallery; after a restart the gallery shows it."""
from flowlib import Flow, STARTUP

flow = Flow("growing")

# Plant a star seed in the first room, leave the screen, and come back ten minutes later: the
# time away is credited when the rooms open again.
run = flow.play(STARTUP + """
    press "Grow Planet"
    wait 60
    expect-screen PlanetGrowing
    press Empty
    wait 30
    press Star
    wait 30
    press closeButton
    wait 30
    press exitButton
    wait 60
    expect-screen MainScene
    clock 600
    press "Grow Planet"
    wait 60
    expect Growing
    press exitButton
    wait 60
""")
rooms = flow.save("GrowingPlanet.bytes")
flow.check(rooms is not None, "the rooms are saved when the screen is left")
seeds = rooms["detail"]
flow.check(len(seeds) == 1, f"one seed planted, found {seeds}")
seed = seeds[0]
# A star seed takes 10 mass a second: ten minutes on the clock give about 6000.
flow.check(seed["targetMass"] == 18000, f"a star seed: {seed}")
flow.check(5800 <= seed["earningMass"] < 18000, f"the clock grew it: {seed['earningMass']}")

# Feed it and hurry it, then turn it into a star and send it to the gallery.
run = flow.play(STARTUP + """
    press "Grow Planet"
    wait 60
    press Room0
    wait 30
    expect Mass
    press "Add Mass"
    wait 30
    press "Instant Complete"
    wait 450
    expect Full
    press Convert
    wait 120
    press "Send to Gallery"
    wait 60
    expect "Planets in Gallery : 1"
    press exitButton
    wait 60
""")
prefs = flow.preferences()
flow.check(prefs.get("AddMassCount") == 1 and prefs.get("HurryCount") == 1, f"fed and hurried once: {prefs}")
gallery = flow.save("PlanetGallery.bytes")
flow.check(gallery is not None and len(gallery["planets"]) == 1, f"one body in the gallery: {gallery}")
flow.check(gallery["planets"][0]["class"] == "GameDefine.SunDetail", "the body is a star")
rooms = flow.save("GrowingPlanet.bytes")
flow.check(not rooms["detail"] and rooms["roomState"][0] is False, f"the room is empty again: {rooms}")

# Restart: the gallery screen shows the star in its first slot.
run = flow.play(STARTUP + """
    press Gallery
    wait 90
    expect-screen PlanetGallery
    expect "Planets in Gallery : 1"
    expect 1
""", screen=None)
flow.check(any(w["path"].endswith("/indexLabel") and w["text"] == "1" for w in run.widgets), "slot 1 is filled")
flow.done()
