#include <gtest/gtest.h>

#include "core/app/router/route_matcher.h"
#include "core/app/router/router.h"

using namespace orvanta;

namespace {

const QList<Crumb> kIshaPickerParents{
    {"Settings", "/settings"},
    {"Prayer time settings", "/prayer-settings"},
    {"Isha", "/prayer-settings/time/isha"},
};

QStringList locations(const Router& router) {
  QStringList list;
  for (const auto& match : router.stack()) list.append(match.location);
  return list;
}

}  // namespace

TEST(CrumbNavigation, RebuildsLocationsFromRouteNames) {
  EXPECT_EQ(locationFromRoute("/prayer-settings/time/:time", {{"time", "isha"}}), "/prayer-settings/time/isha");
  EXPECT_EQ(locationFromRoute("/prayer-settings/time/:time", {}), "/prayer-settings/time/:time");
  EXPECT_EQ(locationFromRoute(":id", {{"id", "7"}}), "7");
}

TEST(CrumbNavigation, PickerOpenedDirectlyFromHome) {
  Router router;
  router.push("/prayer-settings/adhan?time=isha");
  // The isha crumb is not on the stack: pop the picker (it is no earlier
  // crumb), stop at home, and push the alert page.
  router.openCrumb(kIshaPickerParents, "/prayer-settings/time/isha");
  EXPECT_EQ(locations(router), (QStringList{"/", "/prayer-settings/time/isha"}));

  router.push("/prayer-settings/adhan?time=isha");
  router.openCrumb(kIshaPickerParents, "/");
  EXPECT_EQ(locations(router), QStringList{"/"});
}

TEST(CrumbNavigation, PopsToACrumbThatIsOnTheStack) {
  Router router;
  router.push("/prayer-settings");
  router.push("/prayer-settings/time/isha");
  router.push("/prayer-settings/adhan?time=isha");
  int changes = 0;
  QObject::connect(&router, &Router::stackChanged, [&] { ++changes; });
  router.openCrumb(kIshaPickerParents, "/prayer-settings");
  EXPECT_EQ(locations(router), (QStringList{"/", "/prayer-settings"}));
  EXPECT_EQ(changes, 1);
}

TEST(CrumbNavigation, NeverPopsPastAnEarlierCrumb) {
  Router router;
  router.push("/settings");
  router.push("/qibla");
  // "/prayer-settings" is not on the stack; "/settings" is an earlier crumb,
  // so popping stops there and the target goes on top of it.
  router.openCrumb(kIshaPickerParents, "/prayer-settings");
  EXPECT_EQ(locations(router), (QStringList{"/", "/settings", "/prayer-settings"}));
}

TEST(CrumbNavigation, PlanOnAnEmptyParentList) {
  const QList<StackedRoute> stack{{"/", {}}, {"/qibla", {}}};
  EXPECT_EQ(planCrumbNavigation(stack, {}, "/"), (CrumbNavigation{1, CrumbNavigation::Then::Nothing, {}}));
  EXPECT_EQ(planCrumbNavigation(stack, {}, "/settings"),
            (CrumbNavigation{1, CrumbNavigation::Then::Push, "/settings"}));
}
