#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Label.h"
#include "model/InitialPlanetDetail.h"
#include "menu/MessageLabel.h"

class CamManager;
class GrowingDetailMenu;
class GrowingManager;
class GrowingRoomButton;
class GrowingRoomUnLock;
class InitialPlanetControl;
class PlanetSystem;

// The controller of the screen "PlanetGrowing": the rooms and their seeds, the growth clock
// and the credit for time away, selecting a room, planting, converting a full seed into a
// star or planet and sending it to the gallery.
class GrowingPlanetMenu : public engine::Component {
 public:
  static inline const std::string savingFile = "GrowingPlanet";
  static constexpr float homwViewAngle = 1.0f;
  static constexpr float kClockStep = 0.1f;  // seconds between growth ticks
  static constexpr std::array<const char*, 3> PlanetName = {"Star", "Gas Planet", "Rock Planet"};

  // --- room state
  std::vector<GrowingRoomButton*> roomButtons;
  std::vector<std::shared_ptr<GameDefine::InitialPlanetDetail>> growingPlanetDetail;
  std::vector<bool> isGrowing;
  GrowingManager* manager = nullptr;
  bool isBusy = false;

  // --- screen
  CamManager* camManager = nullptr;
  engine::Handle<engine::Node> asteroidZone;
  engine::Handle<engine::Node> roomButtonMenu;
  GrowingDetailMenu* detailMenu = nullptr;
  GrowingRoomUnLock* unlockMenu = nullptr;
  engine::Handle<engine::Node> createMenu;
  engine::Handle<engine::Node> planetMenu;
  engine::Handle<engine::Node> exitButton;
  engine::Handle<engine::ui::Label> galleryLabel;
  engine::Handle<MessageLabel> message;
  engine::Handle<PlanetSystem> targetPlanet;
  InitialPlanetControl* initialPlanet = nullptr;
  GrowingRoomButton* currentindex = nullptr;
  std::int32_t numberOfPlanetInGallery = 0;
  std::uint64_t clockTicks = 0;  // ticks of the growth clock so far

  void Awake() override;
  void Start() override;
  void Update() override;  // the back key
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // Sizes the room arrays to the buttons placed (called on creation and when buttons are added).
  void CreateRoomArrays();

  // --- room state
  void LoadGrowingPlanet();
  bool SaveGrowingPlanet();
  void LoadRoomButton();
  static std::string GetRequireTime(std::int32_t target, std::int64_t mass);
  // One tick of the growth clock.
  void GrowthTick();
  void ExitGrowingScene();
  void UnlockButton(GrowingRoomButton* button);

  // --- selection flow
  InitialPlanetControl* GetInitialPlanet();
  void OnClickRoomButton(GrowingRoomButton* button);
  void CreatePlanet(std::int32_t targetType, std::int32_t targetMass);
  void CreateSun() { CreatePlanet(0, 18000); }
  void CreateGas() { CreatePlanet(1, 10000); }
  void CreateRock() { CreatePlanet(2, 5000); }
  void InstantGrowing();
  void EndOfInstantGrowing();
  void ConvertPlanet();
  void FinishConvertPlanet();
  void OnClickCancelSelect();
  void ClearAllAsteroid();
  // False (and the body stays where it was) when the gallery could not be written.
  bool SendPlanetToGallery(const std::shared_ptr<GameDefine::PlanetDetail>& detail);
  void ShowNumberOfPlanetInGallery();
  static std::string GetString(std::string_view text);

  int roomCount() const { return static_cast<int>(roomButtons.size()); }
  int selectedRoom() const;

 private:
  engine::Sequence GrowthClock();
  void ShowRoomButtons(bool state);
  void DressSeed();
  bool clockStarted_ = false;
};
