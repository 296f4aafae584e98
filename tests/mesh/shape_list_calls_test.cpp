// BuildShapeList's GL calls, every argument exact, against the tube worked
// out from the shape's rules: no GL context, the recorder stands in for GL.
#include "core/state.h"
#include "mesh/shape_list.h"
#include "tests/render/gl_recorder.h"
#include "tests/render/shape_list_model.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ShapeListCalls : public DemoTubeTest {
  protected:
    void TearDown() override { shapeList = 0; }
};

TEST_F(ShapeListCalls, RecordsEveryCornerWithItsColourThenItsPosition) {
    // The name is stored as it comes, whatever GL hands out, zero included.
    for (uint32_t name : {1u, 77u, 0u}) {
        SCOPED_TRACE(testing::Message() << "list name " << name);
        GlRecorder recorder;
        recorder.nextListName = name;
        shapeList = 0xDEAD;

        BuildShapeList(2.0f, 4.0f, 1.0f);

        EXPECT_TRUE(SameCalls(recorder.calls, ModelShapeListCalls(tube, name)));
        EXPECT_EQ(shapeList, name);
    }
}

// The model itself against the corners the design lists for its 64 rings
// of 16, so that it cannot drift along with the code it checks. With other
// counts these are no longer the design's: the failure gives the model's.
TEST(ShapeListModel, KnownQuads) {
    using Corners = std::array<int32_t, 4>;
    SCOPED_TRACE("the design's quads for 64 rings of 16; RingCount is " +
                 std::to_string(RingCount) + ", SideCount " + std::to_string(SideCount));
    const int32_t last = RingCount - 1;
    EXPECT_EQ(ModelQuad(0, 0), (Corners{0, 1, 17, 16}));
    EXPECT_EQ(ModelQuad(0, SideCount - 1), (Corners{15, 0, 16, 31}));
    EXPECT_EQ(ModelQuad(last, 0), (Corners{1008, 1009, 13, 12}));
    EXPECT_EQ(ModelQuad(last, SideCount - 1), (Corners{1023, 1008, 12, 11}));
}

} // namespace
