// Every screen's real layout names its widgets as the menus' fields are called, so that scripts
// and tests can press `addOrbitButton` or `rotationBar` whatever the caption reads.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "../shell/HubFixture.h"
#include "ScriptPlay.h"
#include "app/Screens.h"
#include "engine/Component.h"

namespace {

// One row of the lookup table: a place on a screen and the widget names that must be found beneath
// it.
struct NamedWidgets {
  const char* screen;
  // Where to look: the first node of that name on the screen, then a path of child names under it.
  const char* under;
  // Searched at any depth below `under`, so a name need not be a direct child. An empty list still
  // checks that `under` itself exists.
  std::vector<const char*> names;
};

// Keep the rows of one screen together: the test loads a screen only when the name differs from
// the row before, so a scattered row costs another load. Where a name occurs in several places,
// `under` is a path that tells them apart, as with addButton below both SolarSystemMenu/AddOrbit
// and SolarSystemMenu/AddAsteroidBelt.
const NamedWidgets kScreens[] = {
    {"Startup", "Startup", {"currentTitle"}},

    {"MainScene", "MainScene", {"initialSolar"}},
    {"MainScene", "TopBar", {"title", "LabelAP", "LabelGP"}},
    {"MainScene", "MainMenu", {"message"}},
    {"MainScene", "SelectPlanetMenu", {"title", "menu", "subMenu", "prevButton", "nextButton"}},
    {"MainScene", "CoinMenu",
     {"message", "apLevelLabel", "apStepLabel", "apMaxLabel", "apLevelupButton", "apExchangeButton",
      "gpExchangeButton", "freeGPButton", "retrunButton"}},
    {"MainScene", "FreeCoinMenu", {"title", "playButton", "returnButton"}},
    {"MainScene", "LoadingMenu", {"prevButton", "nextButton", "returnButton", "stateLabel", "indexLabel"}},
    {"MainScene", "OptionMenu",
     {"main", "changePrivacyButton", "privacyPolicyButton", "rewardAdButton", "retrunButton", "soundButton",
      "languageButton"}},
    {"MainScene", "QuitMenu", {"yesButton", "noButton", "title"}},

    {"SolarEditor", "SolarSystemMenu",
     {"totalNumberOfPlanet", "totalNumberOfCenterPlanet", "totalNumberOfOrbit", "totalNumberOfAsteroidBelt",
      "infoGroup", "buttons", "enterSolarCenterButton", "showOrbitLine", "addOrbitButton", "selectOrbitButton",
      "addAsteroidBeltButton", "selectAsteroidBeltButton", "message"}},
    {"SolarEditor", "SolarSystemMenu/SelectOrbit", {"orbitSelectBar", "orbitPlanetCount", "enterOrbitButton"}},
    {"SolarEditor", "SolarSystemMenu/SelectAsteroidBelt", {"asteroidBeltSelectBar", "amount"}},
    {"SolarEditor", "SolarSystemMenu/AddOrbit", {"addButton", "messageLabel"}},
    {"SolarEditor", "SolarSystemMenu/AddAsteroidBelt", {"addButton"}},
    {"SolarEditor", "SelectPlanetMenu", {"title", "menu", "subMenu", "prevButton", "nextButton"}},
    {"SolarEditor", "SolarMainOrbitMenu",
     {"title", "message", "menu", "planetTypeName", "revolutionLabel", "rotationBar", "planetSelectBar",
      "addPlanetButton", "enterPlanetButton", "directionButton"}},
    {"SolarEditor", "SolarSubOrbitMenu",
     {"message", "speedScale", "speedControl", "speedButton", "directionButton", "orbitLength", "orbitRevolution",
      "radiusScale", "radiusControl", "distortionControl", "rotationControl", "inclinationControl", "angleControl",
      "virtualCenter", "orbitLine", "viewWindow", "mainMenu", "subMenu", "addPlanetSubMenu", "selectPlanetSubMenu",
      "editOrbitButton", "addPlanetButton", "selectPlanetButton", "GalleryPlanetCountLabel",
      "confirmAddPlanetButton", "cancelAddPlanetButton", "selectPlanetBar", "planetAmount", "planetTypeName",
      "confirmSelectPlanetButton", "subOrbitSpeedbar", "subOrbitRevolutionLabel", "subDirectionButton"}},
    {"SolarEditor", "SolarPlanetEditMenu", {"message", "neutronStarMenu", "blackHoleMenu", "destroyMenu"}},
    // The parts of the shared widgets: a price button's caption and price, a bar's read-out, a
    // read-out's number.
    {"SolarEditor", "SolarMainOrbitMenu/menu/addPlanetButton", {"title", "amountLabel"}},
    {"SolarEditor", "SolarMainOrbitMenu/menu/rotationBar", {"valueLabel"}},
    {"SolarEditor", "SolarSystemMenu/infoGroup/totalNumberOfPlanet", {"numberLabel"}},
    {"SolarEditor", "SolarPlanetMainMenu/levelupButton", {"title", "amountLabel"}},
    {"SolarEditor", "SolarPlanetMainMenu",
     {"planetName", "planetLevel", "planetSize", "planetMass", "planetEarnedMass", "levelupTime", "levelupButton",
      "levelupInstantButton", "editPlanetButton", "asteroidBeltButton", "ringButton", "satelliteButton",
      "toNeutronBUtton", "toBlackHoleButton", "planetDestroyButton", "useEarnedMassButton",
      "fixedPlanetRadiusButton", "earnedMassToTime"}},
    {"SolarEditor", "SolarPlanetDetailEdit", {"axis1", "axis2", "speedBar", "revolutionLabel", "directionButton"}},
    {"SolarEditor", "SolarPlanetSatelliteMenu",
     {"planetAxisLabel", "amountLabel", "indexLabel", "revolutionLabel", "selectCurrentSatelliteBar",
      "directionButton", "addNewSatelliteButton", "speedBar", "sizeBar", "axis1", "axis2"}},
    {"SolarEditor", "SolarPlanetRingMenu",
     {"planetAxisLabel", "indexLabel", "amountLabel", "selectCurrentRingBar", "addNewRingButton", "axis1", "axis2"}},
    {"SolarEditor", "SolarPlanetAsteroidMenu",
     {"planetAxisLabel", "indexLabel", "amountLabel", "revolutionLabel", "selectCurrentAsteroidBeltBar",
      "directionButton", "addNewAsteroidBeltButton", "addAsteroidAmountButton", "speedBar", "axis1", "axis2"}},
    {"SolarEditor", "SolarAsteroidBeltEdit",
     {"message", "indexLabel", "amountLabel", "revolutionLabel", "speedBar", "radiusBar", "inclinationBar1",
      "inclinationBar2", "directionButton", "addAmountButton", "editButton", "mainMenu", "subMenu"}},

    {"PlanetGallery", "TopBar", {"LabelAP", "LabelGP"}},
    {"PlanetGallery", "GalleryOverlay", {"message"}},
    {"PlanetGallery", "Page", {"countLabel", "prevButton", "nextButton", "indexLabel"}},
    {"PlanetGallery", "ZoomIn", {"planetLabel", "mainUI", "editButton", "undoButton"}},
    {"PlanetGallery", "ColorSubMenu",
     {"menu", "title", "rBar", "gBar", "bBar", "aBar", "colorDisplay", "alphaDisplay"}},
    {"PlanetGallery", "EditorSunColor",
     {"mainMenu", "mainColor", "darkColor", "flareColor", "mainColorButton", "darkColorButton", "flareColorButton"}},
    {"PlanetGallery", "EditorGasColor", {"mainMenu", "mainColor", "groundColor", "mainColorButton", "groundColorButton"}},
    {"PlanetGallery", "EditorRockColor", {"mainMenu", "mainColor", "groundColor", "mainColorButton", "groundColorButton"}},

    {"PlanetGrowing", "GrowingOverlay",
     {"roomButtonMenu", "createMenu", "planetMenu", "exitButton", "galleryLabel", "display", "LabelAP", "LabelGP"}},
    {"PlanetGrowing", "roomButtonMenu/Room0", {"slotLabel", "messageLabel", "LockImage", "selectImage"}},
    {"PlanetGrowing", "UnlockMenu", {"title", "unlockButton"}},
    {"PlanetGrowing", "UnlockMenu/unlockButton", {"title", "amountLabel"}},
    {"PlanetGrowing", "DetailMenu/massBar", {"valueLabel", "nameLabel"}},
    {"PlanetGrowing", "DetailMenu",
     {"slotLabel", "hurryMessage", "massBar", "instantButton", "addMassButton", "convertButton", "closeButton"}},

    {"myGalaxy", "GalaxyOverlay",
     {"hpArea", "title", "earnedMassLabel", "radar", "randomButton", "asteroidButton", "mySolarButton",
      "homeZoomButton", "quitMenu", "mainMessage", "message", "LabelAP", "LabelGP"}},
    {"myGalaxy", "radar", {"image", "speedLabel", "arrow"}},
    {"myGalaxy", "randomButton", {"title", "amountAPLabel", "amountGPLabel"}},
    {"myGalaxy", "radar/pointsArea", {}},  // empty until the first marker

    {"TakePhoto", "PhotoOverlay", {"wholeMenu", "homeButton"}},
    {"TakePhoto", "TakePhotoMenu", {"captureSquare", "whiteSquare", "captureCloseButton", "mainMenu", "message"}},
    {"TakePhoto", "TakePhotoGallery",
     {"closeButton", "prevButton", "nextButton", "shareButton", "deleteButton", "bottomButtons", "mainMenu",
      "deleteMenu", "enlargeButton", "selectSquare"}},
    {"TakePhoto", "TakePhotoGallery/mainMenu/Page/Slot0", {"image", "indexlabel"}},
    {"TakePhoto", "TakePhotoGallery/Enlarge", {"shareImage", "shareTitle"}},
    {"TakePhoto", "ShareMenu", {"shareImage", "shareTitle", "shareLabel", "notShareLabel"}},
};

// Adds to the hub fixture what the other screens need before they can be opened: their
// registration and some saved content. Each test gets its own fixture object, so the set-up is
// repeated for each one.
class WidgetNames : public HubTest {
 protected:
  WidgetNames() {
    // Has to come before the first Open, which asks the world for a screen by its name.
    RegisterScreens();
    // The editor and the galaxy open on a saved system, the gallery on a few bodies.
    PutSlot(1);
    // Must name the slot filled just above, so that the screens which work on the current system
    // find one there.
    SetCurrentSlot(1);
    PutGallery({Star(1.2f), Rock(0.8f)});
  }

  // Loads the screen at once and then runs one frame, so lookups see the layout after its first
  // update rather than straight after loading. Both tests go through here, and opening the same
  // name again loads it afresh.
  void Open(const std::string& screen) {
    world->LoadScreenNow(screen);
    Frames(1);
  }

  // The first node called `first` anywhere on the screen (a root included), then `rest` under it.
  engine::Node* At(std::string_view path) const {
    // "SolarMainOrbitMenu/menu/rotationBar" splits into "SolarMainOrbitMenu", which is searched
    // for at any depth, and "menu/rotationBar", which is followed step by step from there. Without
    // a slash, find gives npos and substr(0, npos) is the whole path.
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& root : world->roots()) {
      // The root's own name is compared separately, as rows such as Startup or MainScene may name
      // the root itself.
      engine::Node* n = root->name() == first ? root.get() : root->FindDeep(first);
      if (!n) continue;
      // The first root that has the leading name decides the result. If the rest of the path isn't
      // below that node, later roots aren't tried, so a leading name should be unique on its
      // screen.
      return slash == std::string_view::npos ? n : n->Find(path.substr(slash + 1));
    }
    // No root has the leading name. Callers must check for null before using the result.
    return nullptr;
  }
};

// A name on a node that holds nothing would pass a lookup and still press nothing.
bool HoldsSomething(const engine::Node* n) { return !n->components().empty() || n->childCount() > 0; }

// Walks the table from top to bottom, opening screens as their names change. A missing widget is
// noted and the walk goes on, so one run lists all the missing names; a wrong screen or a missing
// `under` node ends the test.
TEST_F(WidgetNames, EveryScreenNamesItsWidgetsAsItsMenusCallThem) {
  // Starts empty, which matches no row, so the first row always opens its screen.
  std::string screen;
  for (const NamedWidgets& c : kScreens) {
    // A std::string on the left makes this compare the text and not the pointers of two literals.
    if (screen != c.screen) {
      screen = c.screen;
      Open(screen);
      // Stops here because every later lookup would search the wrong screen and report misleading
      // names.
      ASSERT_EQ(world->currentScreen(), screen);
    }
    engine::Node* under = At(c.under);
    // Has to be an ASSERT, since the loop below calls through this pointer.
    ASSERT_NE(under, nullptr) << c.screen << ": no " << c.under;
    for (const char* name : c.names) {
      const engine::Node* n = under->FindDeep(name);
      // The null test comes first because HoldsSomething dereferences its argument. A bare node
      // with neither components nor children counts as missing.
      EXPECT_TRUE(n && HoldsSomething(n)) << c.screen << ": no widget \"" << name << "\" under " << c.under;
    }
  }
}

// A script reaches a control by its caption or by its field's name alike, and an icon button
// that has no caption by its name.
TEST_F(WidgetNames, AScriptPressesByCaptionOrByName) {
  // PlayScript feeds its presses into this input, so the UI must be reading the same object or no
  // button would react.
  ui.Attach(*world, &input);
  // Fixes the screen size so that widget positions, and with them the points pressed, are the same
  // in each run.
  input.SetScreenSize({720, 1280});
  const struct {
    const char* screen;
    // Goes into the script as it stands. A caption with a space carries its own quotes, while a
    // field name needs none.
    const char* press;
    // Checks for something the press brings up, since a press that was accepted but opened nothing
    // would otherwise pass.
    const char* then;  // a check of what the press opened
  } cases[] = {
      {"SolarEditor", "\"Add Orbit\"", "expect addButton"},
      {"SolarEditor", "addOrbitButton", "expect addButton"},
      {"SolarEditor", "\"Solar Center\"", "expect rotationBar"},
      {"SolarEditor", "enterSolarCenterButton", "expect rotationBar"},
      {"PlanetGrowing", "exitButton", "expect-screen MainScene"},
  };
  for (const auto& c : cases) {
    // Reopens the screen for each case, so that a menu opened by the previous press can't satisfy
    // this case's check.
    Open(c.screen);
    // For addOrbitButton this gives four lines: wait 2, press addOrbitButton, wait 3, expect
    // addButton. The first wait lets the screen settle before the press, the second lets the
    // opened menu appear before the check.
    const std::string script = std::string("wait 2\npress ") + c.press + "\nwait 3\n" + c.then + "\n";
    EXPECT_EQ(PlayScript(*world, ui, input, script, kDt), "") << c.screen << ": press " << c.press;
  }
}

}  // namespace
