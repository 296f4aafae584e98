// The tube shape, recorded once into the display list named by shapeList.
#pragma once

void BuildShapeList(float fundamentalAmplitude, float harmonicAmplitude, float tubeRadius);
