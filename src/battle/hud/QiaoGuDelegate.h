// QiaoGuDelegate: told of a drum's beats and of its end. Both do nothing by default; the drum
// itself reports through its target instead.
#pragma once

class QiaoGu;

class QiaoGuDelegate {
  public:
    virtual ~QiaoGuDelegate() = default;
    virtual void guTouched(QiaoGu* drum) { (void)drum; }
    virtual void guEnd(QiaoGu* drum) { (void)drum; }
};
