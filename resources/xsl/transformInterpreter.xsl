<?xml version="1.0" encoding="UTF-8"?>
<!-- The runner's Interpreter class: the interpretation texts for a respondent and the comparison
     texts for a pair of respondents, filed under scale captions. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text" encoding="utf-8"/>

  <!-- The converter blanks the first and the last line: "<?php" and the blank line after "?>". -->
  <xsl:template match="/test">
    <xsl:text>&lt;?php&#10;</xsl:text>
    <xsl:text>class Interpreter {&#10;</xsl:text>
    <!-- Static, so the runner may call them on the class or on an instance alike. -->
    <xsl:text>    public static function for_self($goal, $self)&#10;</xsl:text>
    <xsl:text>    {&#10;</xsl:text>
    <xsl:text>        $result = array();&#10;</xsl:text>
    <xsl:text>        switch ($goal) {&#10;</xsl:text>
    <xsl:apply-templates select="goalgroup/goal/interpretation[text]"/>
    <xsl:apply-templates select="goal/interpretation[text]"/>
    <xsl:text>        }&#10;</xsl:text>
    <xsl:text>        return $result;&#10;</xsl:text>
    <xsl:text>    }&#10;&#10;</xsl:text>

    <xsl:text>    public static function for_target($self, $target)&#10;</xsl:text>
    <xsl:text>    {&#10;</xsl:text>
    <xsl:text>        $result = array();&#10;</xsl:text>
    <xsl:text>        switch ($self->Goal->name) {&#10;</xsl:text>
    <xsl:apply-templates select="goalgroup/goal/comparison[text]"/>
    <xsl:apply-templates select="goal/comparison[text]">
      <xsl:with-param name="top" select="true()"/>
    </xsl:apply-templates>
    <xsl:text>        }&#10;</xsl:text>
    <xsl:text>        return $result;&#10;</xsl:text>
    <xsl:text>    }&#10;</xsl:text>
    <xsl:text>}&#10;</xsl:text>
    <xsl:text>?&gt;&#10; </xsl:text>
  </xsl:template>

  <!-- The author's script opens the case, ahead of the calculations wherever they stand. -->
  <xsl:template match="interpretation">
    <xsl:call-template name="case-label"/>
    <xsl:for-each select="script">
      <xsl:value-of select="."/>
      <xsl:text>&#10;</xsl:text>
    </xsl:for-each>
    <xsl:apply-templates select="calc"/>
    <xsl:apply-templates select="text"/>
    <xsl:text>                break;&#10;</xsl:text>
  </xsl:template>

  <xsl:template match="comparison">
    <xsl:param name="top" select="false()"/>
    <xsl:call-template name="case-label"/>
    <xsl:apply-templates select="calc"/>
    <xsl:apply-templates select="text">
      <xsl:with-param name="top" select="$top"/>
    </xsl:apply-templates>
    <xsl:text>                break;&#10;</xsl:text>
  </xsl:template>

  <xsl:template name="case-label">
    <xsl:text>            case "</xsl:text>
    <xsl:call-template name="escape">
      <xsl:with-param name="text" select="../@name"/>
    </xsl:call-template>
    <xsl:text>":&#10;</xsl:text>
  </xsl:template>

  <xsl:template match="calc">
    <xsl:value-of select="concat('                $', @name, ' = ', @func, '(', @args, ');&#10;')"/>
  </xsl:template>

  <!-- A text is filed under the caption of its scale, once: a text already there is not added
       again. Comparisons of goals outside goal groups file texts shown for a scale range without
       that check. -->
  <xsl:template match="text">
    <xsl:param name="top" select="false()"/>
    <xsl:variable name="text">
      <xsl:call-template name="escape">
        <xsl:with-param name="text" select="string(.)"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="caption">
      <xsl:text>scale_caption(</xsl:text>
      <xsl:call-template name="single-quoted">
        <xsl:with-param name="text" select="string(@mark_scale)"/>
      </xsl:call-template>
      <xsl:text>)</xsl:text>
    </xsl:variable>
    <xsl:text>                if (</xsl:text>
    <xsl:call-template name="visible">
      <xsl:with-param name="v" select="string(@visible)"/>
    </xsl:call-template>
    <xsl:text>) {&#10;</xsl:text>
    <xsl:choose>
      <xsl:when test="$top and not(contains(@visible, '$')) and normalize-space(@visible) != ''">
        <xsl:value-of select="concat('                    $result[', $caption, '] = ($result[', $caption, '] ?? ')"/>
        <xsl:text>'') . "</xsl:text>
        <xsl:value-of select="concat($text, '&quot;;&#10;')"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="concat('                    $caption = ', $caption, ';&#10;')"/>
        <xsl:text>                    if (!isset($result[$caption])) {&#10;</xsl:text>
        <xsl:value-of select="concat('                        $result[$caption] = &quot;', $text, '&quot;;&#10;')"/>
        <xsl:value-of select="concat('                    } elseif (strpos($result[$caption], &quot;', $text, '&quot;) === false) {&#10;')"/>
        <xsl:value-of select="concat('                        $result[$caption] .= &quot;', $text, '&quot;;&#10;')"/>
        <xsl:text>                    }&#10;</xsl:text>
      </xsl:otherwise>
    </xsl:choose>
    <xsl:text>                }&#10;</xsl:text>
  </xsl:template>

  <!-- When a text is shown. An expression of the author's (it holds "$") is either an equality
       written with a single "=", a range [low..high] on the expression, or a condition of its
       own; anything else names a scale and gives a range on that scale's value. Nothing at all,
       or a scale without a range, means always. -->
  <xsl:template name="visible">
    <xsl:param name="v"/>
    <xsl:choose>
      <xsl:when test="normalize-space($v) = ''">
        <xsl:text>true</xsl:text>
      </xsl:when>
      <xsl:when test="contains($v, '$')">
        <xsl:variable name="equals">
          <xsl:call-template name="lone-equals">
            <xsl:with-param name="text" select="$v"/>
          </xsl:call-template>
        </xsl:variable>
        <xsl:choose>
          <xsl:when test="string($equals) != ''">
            <xsl:value-of select="concat(substring($v, 1, $equals), ' == ', substring($v, $equals + 2))"/>
          </xsl:when>
          <xsl:when test="contains($v, '[')">
            <xsl:call-template name="range">
              <xsl:with-param name="expression" select="substring-before($v, '[')"/>
              <xsl:with-param name="v" select="$v"/>
            </xsl:call-template>
          </xsl:when>
          <xsl:otherwise>
            <xsl:value-of select="$v"/>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:when test="contains($v, '[')">
        <xsl:variable name="scale">
          <xsl:text>$self->scale_value(</xsl:text>
          <xsl:call-template name="single-quoted">
            <xsl:with-param name="text" select="substring-before($v, '[')"/>
          </xsl:call-template>
          <xsl:text>)</xsl:text>
        </xsl:variable>
        <xsl:call-template name="range">
          <xsl:with-param name="expression" select="string($scale)"/>
          <xsl:with-param name="v" select="$v"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:text>true</xsl:text>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- expression[low..high] with either bound left out; a single [n] is the range n..n. -->
  <xsl:template name="range">
    <xsl:param name="expression"/>
    <xsl:param name="v"/>
    <xsl:variable name="opened" select="substring-after($v, '[')"/>
    <xsl:variable name="inner">
      <xsl:choose>
        <xsl:when test="contains($opened, ']')">
          <xsl:value-of select="substring-before($opened, ']')"/>
        </xsl:when>
        <xsl:otherwise>
          <xsl:value-of select="$opened"/>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="low">
      <xsl:choose>
        <xsl:when test="contains($inner, '..')">
          <xsl:value-of select="substring-before($inner, '..')"/>
        </xsl:when>
        <xsl:otherwise>
          <xsl:value-of select="$inner"/>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="high">
      <xsl:choose>
        <xsl:when test="contains($inner, '..')">
          <xsl:value-of select="substring-after($inner, '..')"/>
        </xsl:when>
        <xsl:otherwise>
          <xsl:value-of select="$inner"/>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="hasLow" select="normalize-space($low) != ''"/>
    <xsl:variable name="hasHigh" select="normalize-space($high) != ''"/>
    <xsl:choose>
      <xsl:when test="$hasLow and $hasHigh">
        <xsl:value-of select="concat('(', $expression, ' &gt;= ', $low, ') and (', $expression, ' &lt;= ', $high, ')')"/>
      </xsl:when>
      <xsl:when test="$hasHigh">
        <xsl:value-of select="concat($expression, ' &lt;= ', $high)"/>
      </xsl:when>
      <xsl:when test="$hasLow">
        <xsl:value-of select="concat($expression, ' &gt;= ', $low)"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:text>true</xsl:text>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- How many characters stand before the first "=" that is an assignment-like equality sign
       of its own, not part of "==", "===", "!=", "<=" or ">="; nothing when there is none. -->
  <xsl:template name="lone-equals">
    <xsl:param name="text"/>
    <xsl:param name="previous" select="''"/>
    <xsl:param name="offset" select="0"/>
    <xsl:if test="contains($text, '=')">
      <xsl:variable name="before" select="substring-before($text, '=')"/>
      <xsl:variable name="after" select="substring-after($text, '=')"/>
      <xsl:variable name="left" select="concat($previous, $before)"/>
      <xsl:variable name="last" select="substring($left, string-length($left))"/>
      <xsl:choose>
        <xsl:when test="($last = '' or not(contains('&lt;&gt;!=', $last))) and not(starts-with($after, '='))">
          <xsl:value-of select="$offset + string-length($before)"/>
        </xsl:when>
        <xsl:otherwise>
          <xsl:call-template name="lone-equals">
            <xsl:with-param name="text" select="$after"/>
            <xsl:with-param name="previous" select="'='"/>
            <xsl:with-param name="offset" select="$offset + string-length($before) + 1"/>
          </xsl:call-template>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:if>
  </xsl:template>

  <xsl:template name="single-quoted">
    <xsl:param name="text"/>
    <xsl:text>'</xsl:text>
    <xsl:call-template name="escape">
      <xsl:with-param name="text" select="$text"/>
      <xsl:with-param name="quote" select='"&apos;"'/>
    </xsl:call-template>
    <xsl:text>'</xsl:text>
  </xsl:template>

  <!-- A text put inside a PHP string literal as data: the backslash and the literal's own quote
       would end or change the literal, so both get a backslash. "$" stays as it is, so the
       runner's variables still interpolate in double-quoted texts. -->
  <xsl:template name="escape">
    <xsl:param name="text"/>
    <xsl:param name="quote" select="'&quot;'"/>
    <xsl:variable name="backslashes">
      <xsl:call-template name="replace">
        <xsl:with-param name="text" select="string($text)"/>
        <xsl:with-param name="from" select="'\'"/>
        <xsl:with-param name="to" select="'\\'"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:call-template name="replace">
      <xsl:with-param name="text" select="string($backslashes)"/>
      <xsl:with-param name="from" select="$quote"/>
      <xsl:with-param name="to" select="concat('\', $quote)"/>
    </xsl:call-template>
  </xsl:template>

  <!-- Every occurrence of the single character "from" replaced by "to". A long text is halved
       first (a single character cannot be cut in two), so neither the recursion depth nor the
       copying grows faster than the text: a text full of quotes cannot exhaust libxslt's depth. -->
  <xsl:template name="replace">
    <xsl:param name="text"/>
    <xsl:param name="from"/>
    <xsl:param name="to"/>
    <xsl:choose>
      <xsl:when test="not(contains($text, $from))">
        <xsl:value-of select="$text"/>
      </xsl:when>
      <xsl:when test="string-length($text) &gt; 64">
        <xsl:variable name="half" select="floor(string-length($text) div 2)"/>
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="substring($text, 1, $half)"/>
          <xsl:with-param name="from" select="$from"/>
          <xsl:with-param name="to" select="$to"/>
        </xsl:call-template>
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="substring($text, $half + 1)"/>
          <xsl:with-param name="from" select="$from"/>
          <xsl:with-param name="to" select="$to"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="substring-before($text, $from)"/>
        <xsl:value-of select="$to"/>
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="substring-after($text, $from)"/>
          <xsl:with-param name="from" select="$from"/>
          <xsl:with-param name="to" select="$to"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
