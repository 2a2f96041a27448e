"""Languages: the hub in each of the three languages shows no caption missing from its table."""
from flowlib import Flow, HUB

flow = Flow("languages")
# The hub's root menu, and its slot list, in English, Traditional and Simplified Chinese.
for language, create in ((0, "Create Solar System"), (1, "建立星系"), (2, "建立星系")):
    run = flow.play(HUB + f"""
        expect "Create Solar System"
        expect "{create}"
        expect Gallery
    """, screen="MainScene", language=language, shot=True)
    missing = [(w["path"], w["missing"]) for w in run.widgets if w.get("missing")]
    flow.check(not missing, f"language {language}: captions without a text: {missing}", run.log)
    flow.check("text for" not in run.log, f"language {language}: the lookup missed a key", run.log)
    captions = [w for w in run.widgets if w["key"]]
    flow.check(len(captions) >= 9, f"language {language}: the hub's captions are seen: {len(captions)}")
    if language:
        english = [w["path"] for w in captions if w["text"] == w["key"] and any(c.isalpha() for c in w["text"])]
        flow.check(not english, f"language {language}: captions still in English: {english}")
flow.check(flow.preferences().get("GameLanguage", 0) == 0, "a language for one run is not stored")
flow.done()
