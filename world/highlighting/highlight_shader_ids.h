/*
 * Holds the ids as static state shared by the highlighting code, so a caller reads a plain int
 * instead of looking a name up again. The values are written by Initialize through the private
 * setters, and the getters make no check of their own: before the first Initialize they return 0.
 * Code that needs an id must therefore have Initialize earlier on its path, as the
 * HighlightedRenderer constructor and the shader registration do.
 */
#pragma once
// The shader property ids the highlighting uses, resolved from their names once
// (Initialize) and read through one getter each.
class HighlightShaderIds {
 public:
  // Resolves every id, in a fixed order, the first time; later calls do nothing.
  static void Initialize();
  static bool get_Initialized() { return initialized_; }
  // Makes the next Initialize resolve the names again; the ids stored so far stay readable
  // meanwhile.
  static void Reset();

  static int get_MainTexture() { return mainTexture_; }
  static int get_HighlightColor() { return highlightColor_; }
  static int get_Cutoff() { return cutoff_; }
  static int get_Intensity() { return intensity_; }
  static int get_DepthTest() { return depthTest_; }
  static int get_Stencil() { return stencil_; }
  static int get_Cull() { return cull_; }
  static int get_BlurTemp1() { return blurTemp1_; }
  static int get_BlurTemp2() { return blurTemp2_; }
  static int get_HighlightBuffer() { return highlightBuffer_; }
  static int get_BlurredBuffer() { return blurredBuffer_; }
  static int get_BlurOffset() { return blurOffset_; }
  static int get_DepthMode() { return depthMode_; }
  static int get_ParamA() { return paramA_; }
  static int get_ParamB() { return paramB_; }
  static int get_BufferTexelSize() { return bufferTexelSize_; }

  // How often Initialize resolved the ids (tests and diagnostics).
  static int get_ResolveCount() { return resolveCount_; }

 private:
  static void set_MainTexture(int v) { mainTexture_ = v; }
  static void set_HighlightColor(int v) { highlightColor_ = v; }
  static void set_Cutoff(int v) { cutoff_ = v; }
  static void set_Intensity(int v) { intensity_ = v; }
  static void set_DepthTest(int v) { depthTest_ = v; }
  static void set_Stencil(int v) { stencil_ = v; }
  static void set_Cull(int v) { cull_ = v; }
  static void set_BlurTemp1(int v) { blurTemp1_ = v; }
  static void set_BlurTemp2(int v) { blurTemp2_ = v; }
  static void set_HighlightBuffer(int v) { highlightBuffer_ = v; }
  static void set_BlurredBuffer(int v) { blurredBuffer_ = v; }
  static void set_BlurOffset(int v) { blurOffset_ = v; }
  static void set_DepthMode(int v) { depthMode_ = v; }
  static void set_ParamA(int v) { paramA_ = v; }
  static void set_ParamB(int v) { paramB_ = v; }
  static void set_BufferTexelSize(int v) { bufferTexelSize_ = v; }

  inline static bool initialized_ = false;
  // Counts passes since the last Reset, so repeated Initialize calls without one leave it at 1.
  inline static int resolveCount_ = 0;
  // 0 means not resolved yet; ImageShader likewise takes a property of 0 as nothing to declare.
  inline static int mainTexture_ = 0, highlightColor_ = 0, cutoff_ = 0, intensity_ = 0, depthTest_ = 0, stencil_ = 0,
                    cull_ = 0, blurTemp1_ = 0, blurTemp2_ = 0, highlightBuffer_ = 0, blurredBuffer_ = 0,
                    blurOffset_ = 0, depthMode_ = 0, paramA_ = 0, paramB_ = 0, bufferTexelSize_ = 0;
};
